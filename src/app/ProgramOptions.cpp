/*
 * Turns the command line into a ProgramOptions, and packs the same wishes into a one-line request
 * that a copy already running can take apart again. The writer and the readers share one grammar
 * of words split by single spaces: "open", an optional game, "file" and path pairs, then an
 * optional "token" pair at the very end. A change to the order or the encoding in
 * runningCopyRequest must be matched in partsOf and the three requested functions. Both halves
 * look games up in one table of words, so a name accepted after --game is also the one sent.
 */
#include "app/ProgramOptions.h"

#include "state/GameTable.h"

#include "platform/desktop/Activation.h"

#include <QCommandLineParser>
#include <QFileInfo>

#ifndef BOLTRIG_VERSION
#error "BOLTRIG_VERSION must be defined by the build"
#endif

namespace {

struct GameName {
    const char* name;
    GameId game;
};

// The games by the words the command line and running copies name them.
const std::array<GameName, GameCount>& gameNames() {
    // Built on the first call and kept for the life of the program. Each entry sits at its game's
    // own index, so the array has one entry for each game.
    static const std::array<GameName, GameCount> names = [] {
        std::array<GameName, GameCount> all{};
        for (GameId game : AllGames)
            all[indexOf(game)] = {gameRow(game).word, game};
        return all;
    }();
    return names;
}

// Qt's own options for every program with windows: Qt takes them off the
// command line when it starts, so they are not ours to refuse.
void addQtOptions(QCommandLineParser& parser) {
    // These must be declared as taking a value: otherwise the "offscreen" in "-platform offscreen"
    // would be read as a positional argument and end up among the files to add.
    const char* withValue[] = {
        "platform",        "platformpluginpath", "platformtheme", "plugin",
        "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
        "style",           "stylesheet",         "display",       "geometry"};
    const char* flags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
    for (const char* name : withValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        // Hidden, so the usage text lists the program's own options alone.
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : flags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

} // namespace

QByteArray runningCopyRequest(std::optional<GameId> game, const QByteArray& token,
                              const QStringList& files) {
    QByteArray request("open");
    // An empty optional equals no game in the table, so without a game the request stays "open".
    for (const GameName& name : gameNames())
        if (game == name.game)
            request += QByteArray(" ") + name.name;
    // Percent-encoding turns spaces and slashes into plain characters: "/tmp/a b.wad" becomes
    // "%2Ftmp%2Fa%20b.wad", which survives the split on spaces.
    for (const QString& file : files)
        request += " file " + file.toLocal8Bit().toPercentEncoding();
    // The token has to come last, because partsOf looks for it only in the final two words.
    if (platform::isActivationToken(token))
        request += " token " + token;
    return request;
}

namespace {

// A request taken apart: its words ("open", maybe a game) and the token
// after a closing "token" word, where it carries one that may be a token.
struct Request {
    QList<QByteArray> words;
    QByteArray token;
};

Request partsOf(const QByteArray& request) {
    Request parts{request.split(' '), {}};
    QList<QByteArray>& words = parts.words;
    // The size check keeps the index in range and leaves "open" in place. For "open doom2 token
    // abc" the word before the last is "token", so the words shrink to "open" and "doom2".
    if (words.size() >= 3 && words[words.size() - 2] == "token") {
        if (platform::isActivationToken(words.last()))
            parts.token = words.last();
        // Both words go even when the token was rejected, so a bad token costs only the token and
        // the game and files are still read.
        words.resize(words.size() - 2);
    }
    return parts;
}

} // namespace

namespace {

// A request's words before its files: "open", and maybe a game.
QList<QByteArray> openWords(const QByteArray& request) {
    QList<QByteArray> words = partsOf(request).words;
    const qsizetype files = words.indexOf("file");
    // Cuts at the first "file": "open doom2 file a file b" leaves "open doom2". Without files the
    // words stay as they are.
    if (files >= 0)
        words.resize(files);
    return words;
}

} // namespace

std::optional<GameId> requestedGame(const QByteArray& request) {
    const QList<QByteArray> words = openWords(request);
    // The whole list must match, so a plain "open", an unknown game or an extra word gives no
    // game.
    for (const GameName& name : gameNames())
        if (words == QList<QByteArray>{"open", name.name})
            return name.game;
    return std::nullopt;
}

QStringList requestedFiles(const QByteArray& request) {
    const QList<QByteArray> words = partsOf(request).words;
    QStringList files;
    if (words.value(0) != "open")
        return files;
    // Steps over pairs: in "open doom2 file a file b" i is 2, then 4, and stops at 6. With no
    // "file" at all indexOf gives -1 and the loop never runs; a last "file" with no path after it
    // is left out.
    for (qsizetype i = words.indexOf("file"); i >= 0 && i + 1 < words.size(); i += 2) {
        // A word out of place means the pairs can't be relied on, so the files already read are
        // dropped too.
        if (words[i] != "file")
            return {};
        files << QString::fromLocal8Bit(QByteArray::fromPercentEncoding(words[i + 1]));
    }
    return files;
}

QByteArray requestedToken(const QByteArray& request) {
    const Request parts = partsOf(request);
    // A request that does not begin with "open" yields no token, just as it yields no game and no
    // files.
    return parts.words.value(0) == "open" ? parts.token : QByteArray();
}

ProgramOptions parseProgramOptions(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Starts Doom, Doom II, Heretic and Hexen with options picked from lists."));
    // Reads "-platform" as one long option instead of a row of one-letter ones, which Qt's
    // single-dash spelling needs.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows these options and exits."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the version and exits."));
    parser.addOption(help);
    parser.addOption(version);
    const QCommandLineOption game(
        QStringLiteral("game"),
        QStringLiteral("Opens the game's launch dialog at start, as its Game menu entry does: "
                       "doom, doom2, heretic or hexen."),
        QStringLiteral("game"));
    parser.addOption(game);
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral("WADs and DeHackEd patches to add to the Files of the game's Extras, "
                       "whose launch dialog then opens. Without --game the game is told from "
                       "the first WAD's maps, or asked."),
        QStringLiteral("[FILE...]"));
    addQtOptions(parser);

    // Read before the application exists, so the usage names the program itself.
    const QString program =
        arguments.isEmpty() ? QStringLiteral("boltrig") : QFileInfo(arguments.first()).fileName();
    // With no application object yet, Qt's help text has the placeholder "<executable_name>" where
    // the program's name belongs.
    auto usage = [&] {
        return parser.helpText().replace(QStringLiteral("<executable_name>"), program);
    };
    auto refuse = [&](const QString& why) {
        ProgramOptions options;
        options.action = ProgramOptions::Action::Refuse;
        options.exitCode = 2;
        options.output = program + ": " + why + "\n\n" + usage();
        return options;
    };

    // Uses parse(), not process(), which would print and exit by itself and needs an application
    // object. Errors come before help, so "--help --nonsense" is refused.
    if (!parser.parse(arguments))
        return refuse(parser.errorText());

    ProgramOptions options;
    // Made absolute here: a running copy that is handed them started elsewhere.
    for (const QString& file : parser.positionalArguments())
        options.files << QFileInfo(file).absoluteFilePath();
    // Help wins over version, and both win over --game, whose value is then not checked.
    if (parser.isSet(help)) {
        options.action = ProgramOptions::Action::ShowHelp;
        options.output = usage();
        return options;
    }
    if (parser.isSet(version)) {
        options.action = ProgramOptions::Action::ShowVersion;
        options.output = QStringLiteral("boltrig %1\n").arg(QStringLiteral(BOLTRIG_VERSION));
        return options;
    }
    if (parser.isSet(game)) {
        const QStringList values = parser.values(game);
        // The parser collects repeated values, so "--game doom --game hexen" arrives here as two
        // and is refused rather than one being picked.
        if (values.size() > 1)
            return refuse(QStringLiteral("--game may be given once."));
        // Case is ignored: "DOOM2" finds doom2. When nothing matches, options.game stays empty,
        // which the next check turns into a refusal.
        for (const GameName& name : gameNames())
            if (values.first().toLower() == QLatin1String(name.name))
                options.game = name.game;
        if (!options.game)
            return refuse(QStringLiteral("unknown game \"%1\": use doom, doom2, heretic or hexen.")
                              .arg(values.first()));
    }
    return options;
}
