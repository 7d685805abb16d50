#include "app/ApplicationIdentity.h"
#include "app/MainWindow.h"
#include "app/PlanPrinter.h"
#include "app/ProgramOptions.h"
#include "launch/Presets.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/desktop/Activation.h"
#include "platform/desktop/InputMethod.h"
#include "platform/desktop/RunningCopy.h"
#include "platform/dos/DriveMap.h"
#include "platform/widgets/FailureMessage.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <memory>
#include <vector>

int main(int argc, char* argv[]) {
    // The command line is read before anything needs a display, so --help,
    // --version and mistakes are answered on any terminal.
    // As the host's bytes: a file's name need not be UTF-8.
    QByteArrayList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QByteArray(argv[i]);
    const ProgramOptions options = parseProgramOptions(arguments);
    if (options.action != ProgramOptions::Action::Run) {
        std::FILE* out = options.exitCode == 0 ? stdout : stderr;
        std::fputs(options.output.toLocal8Bit().constData(), out);
        return options.exitCode;
    }
    if (options.printPlan) {
        // No window: the plan is printed, and nothing written or started.
        int qtArgc = 1;
        char* qtArgv[] = {argv[0], nullptr};
        QCoreApplication planning(qtArgc, qtArgv);
        std::string plan;
        const int status = printPlan(options, plan);
        std::fwrite(plan.data(), 1, plan.size(), status == 2 ? stderr : stdout);
        return status;
    }

    // The desktop's token for bringing a window forward, read before Qt
    // takes it: a copy that runs already is handed it with the request.
    const QByteArray token = platform::startupActivationToken();
    // Qt is given its own options alone: a file named as one of them (a
    // "-stylesheet=x.wad" that a shell's *.wad put on the command line)
    // never reaches it.
    QByteArrayList qtWords = options.qtArguments;
    std::vector<char*> qtArgv;
    for (QByteArray& word : qtWords)
        qtArgv.push_back(word.data());
    qtArgv.push_back(nullptr);
    int qtArgc = int(qtWords.size());
    platform::chooseNoInputMethodWithoutSeat(qtArgc, qtArgv.data());
    QApplication application(qtArgc, qtArgv.data());
    setApplicationIdentity();

    // The drive map is made on first start; without one, every file and
    // game fails with a message naming the drive, and the program still runs.
    std::string problem;
    std::filesystem::path prefix = "/nonexistent/boltrig";
    try {
        prefix = platform::DriveMap::defaultPrefix();
        platform::DriveMap(prefix).prepare();
    } catch (const platform::Failure& failure) {
        problem = failure.what();
    }
    platform::Host host{platform::DriveMap(prefix)};

    // A preset asked for by a name it does not have is told here, on the
    // terminal too, and ends this start: nothing blank is launched.
    if (!options.preset.empty()) {
        std::string unknown;
        try {
            const std::vector<Preset> presets = readPresets(host);
            if (!findPreset(presets, options.preset))
                unknown = unknownPresetText(options.preset, presets);
        } catch (const platform::Failure& failure) {
            unknown = failure.what();
        }
        if (!unknown.empty()) {
            std::fprintf(stderr, "boltrig: %s\n", unknown.c_str());
            QMessageBox* box =
                platform::messageBox(QMessageBox::Warning, unknown, QMessageBox::Ok, nullptr);
            box->setObjectName(QStringLiteral("unknownPreset"));
            box->exec();
            return 2;
        }
    }

    // One copy runs for a prefix: a later start (a desktop action, --game)
    // hands its request to it. Without a private folder, this copy runs on
    // its own; the first launch then says why.
    std::unique_ptr<platform::RunningCopy> copy;
    try {
        copy = std::make_unique<platform::RunningCopy>(
            platform::runningCopySocket(host.privateFolder(), prefix));
        switch (copy->claim(
            runningCopyRequest(options.game, token, options.files, options.preset, options.play))) {
        case platform::RunningCopy::Outcome::HandedOver:
            return 0;
        case platform::RunningCopy::Outcome::Unanswered:
            std::fputs("boltrig: Bolt Rig is running already, but does not answer.\n", stderr);
            return 1;
        case platform::RunningCopy::Outcome::First:
        case platform::RunningCopy::Outcome::Alone:
            break;
        }
    } catch (const platform::Failure&) {
        copy.reset();
    }

    AppState state;
    MainWindow window(state, host);
    if (copy)
        QObject::connect(copy.get(), &platform::RunningCopy::requested, &window,
                         [&window](const QByteArray& request) {
                             const auto preset = requestedPreset(request);
                             window.answer(requestedGame(request), requestedToken(request),
                                           requestedFiles(request),
                                           preset ? preset->name : std::string(),
                                           preset && preset->play);
                         });
    window.show();
    if (!problem.empty())
        platform::showFailure(&window, problem);
    if (options.preset.empty()) {
        window.start(options.game, options.files);
    } else {
        window.start(std::nullopt);
        window.openPreset(options.preset, options.play, options.files);
    }
    return application.exec();
}
