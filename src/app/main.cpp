#include "app/MainWindow.h"
#include "platform/DriveMap.h"
#include "platform/Failure.h"
#include "platform/FailureMessage.h"
#include "platform/Host.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Bolt Rig"));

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
    AppState state;
    MainWindow window(state, host);
    window.show();
    if (!problem.empty())
        platform::showFailure(&window, problem);
    window.load();
    return application.exec();
}
