#include "platform/widgets/FailureMessage.h"

#include "platform/Failure.h"

#include <QMessageBox>

namespace platform {

void showFailure(QWidget* owner, const std::string& message) {
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Bolt Rig"),
                                QString::fromStdString(message), QMessageBox::Ok, owner);
    box->setObjectName(QStringLiteral("failureMessage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void guarded(QWidget* owner, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const Failure& failure) {
        showFailure(owner, failure.what());
    } catch (const std::exception& error) {
        showFailure(owner, std::string("Unexpected error: ") + error.what());
    }
}

} // namespace platform
