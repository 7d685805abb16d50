#include "app/ApplicationIdentity.h"
#include "app/CardPrinter.h"
#include "app/MainWindow.h"
#include "app/PlanPrinter.h"
#include "app/ProgramOptions.h"
#include "app/RecordPrinter.h"
#include "kept/Presets.h"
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
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// What is answered on the terminal alone: --help, --version, a mistake,
// --print-plan, --print-card and --print-record, for which no window opens and nothing is written
// or started. The exit status, or nothing when the program runs.
std::optional<int> answeredWithoutWindow(const ProgramOptions& options, char* program) {
    if (options.action != ProgramOptions::Action::Run) {
        std::FILE* out = options.exitCode == 0 ? stdout : stderr;
        std::fputs(options.output.toLocal8Bit().constData(), out);
        return options.exitCode;
    }
    if (!options.printPlan && !options.printCard && !options.printRecord)
        return std::nullopt;
    int qtArgc = 1;
    char* qtArgv[] = {program, nullptr};
    QCoreApplication planning(qtArgc, qtArgv);
    std::string plan;
    const int status = options.printCard     ? printCard(options, plan)
                       : options.printRecord ? printRecord(options, plan)
                                             : printPlan(options, plan);
    std::fwrite(plan.data(), 1, plan.size(), status == 2 ? stderr : stdout);
    return status;
}

// The prefix, its drive map made on first start. Without one, problem
// says why: every file and game then fails with a message naming the
// drive, and the program still runs.
std::filesystem::path preparedPrefix(std::string& problem) {
    std::filesystem::path prefix = "/nonexistent/boltrig";
    try {
        prefix = platform::DriveMap::defaultPrefix();
        platform::DriveMap(prefix).prepare();
    } catch (const platform::Failure& failure) {
        problem = failure.what();
    }
    return prefix;
}

// A preset asked for by a name it does not have is told, on the terminal
// too: true when it was, and this start ends, with nothing blank launched.
bool toldUnknownPreset(const std::string& name, const platform::Host& host) {
    std::string unknown;
    try {
        const std::vector<Preset> presets = readPresets(host);
        if (!findPreset(presets, name))
            unknown = unknownPresetText(name, presets);
    } catch (const platform::Failure& failure) {
        unknown = failure.what();
    }
    if (unknown.empty())
        return false;
    std::fprintf(stderr, "boltrig: %s\n", unknown.c_str());
    QMessageBox* box =
        platform::messageBox(QMessageBox::Warning, unknown, QMessageBox::Ok, nullptr);
    box->setObjectName(QStringLiteral("unknownPreset"));
    box->exec();
    return true;
}

// One copy runs for a prefix: a later start (a desktop action, --game)
// hands its request to it, and ends with the status returned. Without a
// private folder, this copy runs on its own (copy stays empty); the first
// launch then says why.
std::optional<int> claimRunningCopy(std::unique_ptr<platform::RunningCopy>& copy,
                                    const platform::Host& host, const std::filesystem::path& prefix,
                                    const ProgramOptions& options, const QByteArray& token) {
    try {
        copy = std::make_unique<platform::RunningCopy>(
            platform::runningCopySocket(host.privateFolder(), prefix));
        switch (copy->claim(runningCopyRequest(options.game, token, options.files, options.preset,
                                               options.play, options.library))) {
        case platform::RunningCopy::Outcome::HandedOver:
            return 0;
        case platform::RunningCopy::Outcome::Unanswered:
            std::fputs("boltrig: Bolt Rig is running already, but does not answer.\n", stderr);
            return 1;
        case platform::RunningCopy::Outcome::TooLong:
            std::fprintf(stderr,
                         "boltrig: Bolt Rig is running already, and a start hands it %zu KiB of "
                         "file names at most: the %lld files named are more. Name fewer at a "
                         "time, or add them with Add... in Extras.\n",
                         platform::RunningCopy::maxRequest / 1024,
                         static_cast<long long>(options.files.size()));
            return 1;
        case platform::RunningCopy::Outcome::First:
        case platform::RunningCopy::Outcome::Alone:
            break;
        }
    } catch (const platform::Failure&) {
        copy.reset();
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[]) {
    // The command line is read before anything needs a display, so --help,
    // --version and mistakes are answered on any terminal.
    // As the host's bytes: a file's name need not be UTF-8.
    QByteArrayList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QByteArray(argv[i]);
    const ProgramOptions options = parseProgramOptions(arguments);
    if (const auto status = answeredWithoutWindow(options, argv[0]))
        return *status;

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

    std::string problem;
    const std::filesystem::path prefix = preparedPrefix(problem);
    platform::Host host{platform::DriveMap(prefix)};

    if (!options.preset.empty() && toldUnknownPreset(options.preset, host))
        return 2;
    std::unique_ptr<platform::RunningCopy> copy;
    if (const auto status = claimRunningCopy(copy, host, prefix, options, token))
        return *status;

    AppState state;
    MainWindow window(state, host);
    if (copy)
        QObject::connect(copy.get(), &platform::RunningCopy::requested, &window,
                         [&window](const QByteArray& request) {
                             if (requestedLibrary(request)) {
                                 window.bringForward();
                                 std::vector<std::filesystem::path> folders;
                                 for (const QByteArray& folder : requestedFiles(request))
                                     folders.emplace_back(folder.toStdString());
                                 window.openLibrary(folders);
                                 return;
                             }
                             const auto preset = requestedPreset(request);
                             window.answer(requestedGame(request), requestedToken(request),
                                           requestedFiles(request),
                                           preset ? preset->name : std::string(),
                                           preset && preset->play);
                         });
    window.show();
    if (!problem.empty())
        platform::showFailure(&window, problem);
    if (options.library) {
        window.start(std::nullopt);
        std::vector<std::filesystem::path> folders;
        for (const QByteArray& folder : options.files)
            folders.emplace_back(folder.toStdString());
        window.openLibrary(folders);
    } else if (options.preset.empty()) {
        window.start(options.game, options.files);
    } else {
        window.start(std::nullopt);
        window.openPreset(options.preset, options.play, options.files);
    }
    return application.exec();
}
