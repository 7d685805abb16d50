#include "platform/widgets/WorkDialog.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

#include <atomic>
#include <exception>
#include <limits>
#include <thread>

namespace platform {

namespace {

// Work this quick is done before a dialog would be read.
constexpr int shownAfterMs = 400;

// What the work tells and the dialog reads, from two threads.
class SharedProgress : public WorkProgress {
public:
    bool advance(std::uint64_t done, std::uint64_t total) override {
        done_ = done;
        total_ = total;
        return !cancelled_;
    }
    void cancel() { cancelled_ = true; }
    // How far the work is, in thousandths.
    int permille() const {
        const std::uint64_t total = total_, done = done_;
        return total ? int(std::min<std::uint64_t>(done, total) * 1000 / total) : 0;
    }

private:
    std::atomic<std::uint64_t> done_{0}, total_{0};
    std::atomic<bool> cancelled_{false};
};

void runInDialog(QWidget* owner, const std::string& what,
                 const std::function<void(WorkProgress&)>& work) {
    SharedProgress progress;
    std::exception_ptr failed;
    std::atomic<bool> finished{false};
    QEventLoop waiting;
    std::thread worker([&] {
        try {
            work(progress);
        } catch (...) {
            failed = std::current_exception();
        }
        finished = true;
        QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });
    QProgressDialog dialog(QString::fromStdString(what + "..."), QStringLiteral("Cancel"), 0, 1000,
                           owner);
    dialog.setObjectName(QStringLiteral("workProgress"));
    dialog.setWindowTitle(QStringLiteral("Bolt Rig"));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    // Shown by the tick below, not by the dialog's own guess of the time left.
    dialog.setMinimumDuration(std::numeric_limits<int>::max());
    QObject::connect(&dialog, &QProgressDialog::canceled, [&progress, &dialog] {
        progress.cancel();
        dialog.setLabelText(QStringLiteral("Cancelling..."));
    });
    QElapsedTimer waited;
    waited.start();
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (!dialog.wasCanceled())
            dialog.setValue(progress.permille());
        if (!dialog.isVisible() && !finished && waited.elapsed() >= shownAfterMs)
            dialog.show();
    });
    tick.start(50);
    // Requests of later starts wait until the work is done: they would
    // read files on this thread while the work reads them on its own.
    if (!finished)
        waiting.exec(QEventLoop::ExcludeSocketNotifiers);
    worker.join();
    if (failed)
        std::rethrow_exception(failed);
}

} // namespace

WorkRunner workInDialog(QWidget* owner) {
    QPointer<QWidget> window(owner);
    return [window](const std::string& what, const std::function<void(WorkProgress&)>& work) {
        runInDialog(window.data(), what, work);
    };
}

} // namespace platform
