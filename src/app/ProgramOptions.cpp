/*
 * Turns the command line into a ProgramOptions, and packs what a later start wants into a request
 * that the running copy takes apart again. Parsing goes in two steps: readArguments takes the
 * arguments one at a time, then checkTogether judges the combination and looks up the game, with
 * help and version answered in between. A request is words joined by spaces: runningCopyRequest
 * writes it, and the functions named requested... each split it afresh and pick out their part.
 * Writer and readers share the game words of gameNames and rely on the same word order, so a
 * change to one side needs the same change to the other.
 */
#include "app/ProgramOptions.h"

#include "state/GameTable.h"

#include "platform/desktop/Activation.h"

#include <QCommandLineParser>

#include <filesystem>
#include <sys/stat.h>

#ifndef BOLTRIG_VERSION
#error "BOLTRIG_VERSION must be defined by the build"
#endif

namespace {

// The name is a borrowed pointer to the game table's own word, not a copy.
struct GameName {
    const char* name;
    GameId game;
};

// The games by the words the command line and running copies name them.
const std::array<GameName, GameCount>& gameNames() {
    // Built once, at the first call, and shared by the option check and both sides of a request.
    static const std::array<GameName, GameCount> names = [] {
        std::array<GameName, GameCount> all{};
        for (GameId game : AllGames)
            all[indexOf(game)] = {gameRow(game).word, game};
        return all;
    }();
    return names;
}

// Qt's own options for every program with windows, those that take a
// value and those that do not: Qt takes them when it starts, so they are
// not ours to refuse.
constexpr const char* qtOptionsWithValue[] = {
    "platform",        "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
    "style",           "stylesheet",         "display",       "geometry"};
constexpr const char* qtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// Whether a name ("style", from "-style" or "--style") is one of Qt's
// options, and whether it takes a value.
bool isQtOption(const QByteArray& name, bool& takesValue) {
    // The assignment is also the result, so both answers are true here. For a name in neither list
    // takesValue is left as the caller set it.
    for (const char* option : qtOptionsWithValue)
        if (name == option)
            return takesValue = true;
    for (const char* option : qtFlags)
        if (name == option) {
            takesValue = false;
            return true;
        }
    return false;
}

// Whether an argument names something in the file system, as a shell's
// "*.wad" yields it: then it is a FILE, whatever it looks like.
bool namesAnEntry(const QByteArray& argument) {
    // lstat looks at a link itself, so a symbolic link whose target is gone still counts as an
    // entry. An empty argument does not.
    struct stat st {};
    return !argument.isEmpty() && ::lstat(argument.constData(), &st) == 0;
}

// Resolves against this process's working directory, because the running copy that may get the
// path can have another one: "mod.wad" given in /home/games becomes "/home/games/mod.wad". The
// file need not exist. If the directory cannot be had, the name is returned as it came.
QByteArray absolute(const QByteArray& file) {
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::absolute(file.toStdString(), ec);
    return ec ? file : QByteArray::fromStdString(path.string());
}

} // namespace

// A library request wins over a preset, and a preset over a game; with none of them the request is
// a bare "open". For doom2 and the file "/a b.wad" it reads "open doom2 file %2Fa%20b.wad".
QByteArray runningCopyRequest(std::optional<GameId> game, const QByteArray& token,
                              const QByteArrayList& files, const std::string& preset, bool play,
                              bool library) {
    QByteArray request("open");
    if (library)
        request += " library";
    else if (!preset.empty())
        // In hexadecimal: no name reads as one of the request's own words.
        request +=
            QByteArray(play ? " play " : " preset ") + QByteArray::fromStdString(preset).toHex();
    else
        for (const GameName& name : gameNames())
            if (game == name.game)
                request += QByteArray(" ") + name.name;
    for (const QByteArray& file : files)
        request += " file " + file.toPercentEncoding();
    // Goes last, because partsOf looks for the "token" word only in the last place but one. A
    // token that fails the check is left out.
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

// "open doom2 token abc" gives the words "open" and "doom2", and the token "abc" if it passes the
// check. A path that ends the request is not taken for a token, since the word before it is
// "file".
Request partsOf(const QByteArray& request) {
    Request parts{request.split(' '), {}};
    QList<QByteArray>& words = parts.words;
    if (words.size() >= 3 && words[words.size() - 2] == "token") {
        if (platform::isActivationToken(words.last()))
            parts.token = words.last();
        // The pair is cut off even when the token was refused; left in, it would spoil the exact
        // comparisons in requestedGame and requestedLibrary.
        words.resize(words.size() - 2);
    }
    return parts;
}

} // namespace

namespace {

// A request's words before its files: "open", and maybe a game.
QList<QByteArray> openWords(const QByteArray& request) {
    // Cutting at the first "file" cannot hit a preset's name, as hexadecimal has no letter "i" or
    // "l". With no files indexOf gives -1 and the words stay whole.
    QList<QByteArray> words = partsOf(request).words;
    const qsizetype files = words.indexOf("file");
    if (files >= 0)
        words.resize(files);
    return words;
}

} // namespace

// The whole list must match, so "open", "open library" and "open doom2" with a further word before
// the files all name no game, except that plain "open doom2" does.
std::optional<GameId> requestedGame(const QByteArray& request) {
    const QList<QByteArray> words = openWords(request);
    for (const GameName& name : gameNames())
        if (words == QList<QByteArray>{"open", name.name})
            return name.game;
    return std::nullopt;
}

bool requestedLibrary(const QByteArray& request) {
    return openWords(request) == QList<QByteArray>{"open", "library"};
}

// "open play 4d6f64" gives the name "Mod" with play set. fromHex skips characters that are not
// hexadecimal digits, so a malformed word yields a shorter or empty name and not nullopt.
std::optional<PresetRequest> requestedPreset(const QByteArray& request) {
    const QList<QByteArray> words = openWords(request);
    if (words.size() != 3 || words[0] != "open" || (words[1] != "preset" && words[1] != "play"))
        return std::nullopt;
    return PresetRequest{QByteArray::fromHex(words[2]).toStdString(), words[1] == "play"};
}

QByteArrayList requestedFiles(const QByteArray& request) {
    const QList<QByteArray> words = partsOf(request).words;
    QByteArrayList files;
    if (words.value(0) != "open")
        return files;
    // Files come as pairs, so the step is two. A pair that does not start with "file" makes the
    // whole answer empty, dropping the files already read; a lone "file" at the end just stops the
    // loop.
    for (qsizetype i = words.indexOf("file"); i >= 0 && i + 1 < words.size(); i += 2) {
        if (words[i] != "file")
            return {};
        files << QByteArray::fromPercentEncoding(words[i + 1]);
    }
    return files;
}

// value(0) gives an empty word when there is none, so a request that does not begin with "open"
// yields no token.
QByteArray requestedToken(const QByteArray& request) {
    const Request parts = partsOf(request);
    return parts.words.value(0) == "open" ? parts.token : QByteArray();
}

namespace {

// The options --help lists.
void describeOptions(QCommandLineParser& parser) {
    // The parser only lays out the help text; readArguments does the matching itself. An option
    // therefore has to be added in both places, and the names of Qt's options here have to agree
    // with qtOptionsWithValue and qtFlags.
    parser.setApplicationDescription(QStringLiteral(
        "Starts Doom, Doom II, Heretic and Hexen with options picked from lists.\n\n"
        "Qt's own options are passed to Qt when they come before the first FILE: -platform, "
        "-platformpluginpath, -platformtheme, -plugin, -qwindowgeometry, -qwindowicon, "
        "-qwindowtitle, -session, -style, -stylesheet, -display, -geometry, -reverse, "
        "-widgetcount, -nograb, -dograb and -sync. Whatever names a file or folder is a FILE, "
        "even when it starts with a dash, and so is everything after \"--\"."));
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
    const QCommandLineOption printPlan(
        QStringLiteral("print-plan"),
        QStringLiteral("Prints what the game's launch would start, as Extras' Command shows it "
                       "(the program, one argument a line, the folder, the response file's "
                       "bytes), and exits: 0, or 1 with the reason when the launch would be "
                       "refused. Nothing is written or started. The boxes are those of the "
                       "game's last launch (else a normal game), the Extras its own, with the "
                       "FILEs added."));
    parser.addOption(printPlan);
    const QCommandLineOption printCard(
        QStringLiteral("print-card"),
        QStringLiteral("Prints the card of the FILEs as they would load: the mod's title and "
                       "author (from its text file), game, each map with its title, file and "
                       "format, where its title picture comes from, and what it needs. Exits "
                       "0, or 1 with the reason. Nothing is written or started but what "
                       "--picture and --map ask for."));
    parser.addOption(printCard);
    const QCommandLineOption printRecord(
        QStringLiteral("print-record"),
        QStringLiteral("Prints what was played of the FILEs (else the preset's Files, else the "
                       "game's Extras' Files): the sessions, and a line a map with how often it "
                       "was finished, its best time and its best kills, items and secrets. "
                       "Exits 0, or 1 with the reason. Nothing is written."));
    parser.addOption(printRecord);
    const QCommandLineOption library(
        QStringLiteral("library"),
        QStringLiteral("Opens the Library, as Game's Library... does, and adds each FILE to it "
                       "as a folder, whose WADs, zips and patches it then reads."));
    parser.addOption(library);
    const QCommandLineOption picture(
        QStringLiteral("picture"),
        QStringLiteral("With --print-card, writes the title picture at its own size (320x200) "
                       "in the game's colours as a PNG file."),
        QStringLiteral("OUT.png"));
    parser.addOption(picture);
    // QCommandLineOption has room for one value name, so both values of --map are written into it
    // for the help.
    const QCommandLineOption map(
        QStringLiteral("map"),
        QStringLiteral("With --print-card, writes the picture of a map (MAP01, E1M1) as a PNG "
                       "file: --map MAP OUT.png."),
        QStringLiteral("MAP OUT.png"));
    parser.addOption(map);
    const QCommandLineOption preset(
        QStringLiteral("preset"),
        QStringLiteral("Opens the launch dialog of a preset's game filled from the preset, as "
                       "its Game menu entry does. With --print-plan, prints the preset's plan."),
        QStringLiteral("name"));
    parser.addOption(preset);
    const QCommandLineOption play(
        QStringLiteral("play"),
        QStringLiteral("Launches a preset at once, with no dialog unless something must be told "
                       "or asked first. An unknown name is told, and the exit status is 2."),
        QStringLiteral("name"));
    parser.addOption(play);
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral("WADs and DeHackEd patches, or zip archives of them, to add to the Files "
                       "of the game's Extras, whose launch dialog then opens. Without --game the "
                       "game is told from the first WAD's maps, or asked."),
        QStringLiteral("[FILE...]"));
}

// What the arguments name besides the files and Qt's options.
struct ArgumentsRead {
    // Kept as lists so that checkTogether can tell an option given twice from one given once.
    QByteArrayList games;
    QByteArrayList presets; // --preset and --play, in their order
    bool wantsHelp = false;
    bool wantsVersion = false;
};

// Reads the arguments one by one into options and read; the reason where
// one is refused.
std::optional<QString> readArguments(const QByteArrayList& arguments, ProgramOptions& options,
                                     ArgumentsRead& read) {
    bool filesOnly = false;
    // Starts at 1, past the program's name. The index is also moved on inside the loop, by
    // takeValue and by --map, when an option uses up the arguments after it.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QByteArray& argument = arguments[i];
        // The file system is asked only about arguments that start with a dash and are more than
        // the dash; the earlier tests settle the others.
        if (filesOnly || !argument.startsWith('-') || argument == "-" || namesAnEntry(argument)) {
            options.files << absolute(argument);
            continue;
        }
        if (argument == "--") {
            filesOnly = true;
            continue;
        }
        // "-name", "--name", either with "=value".
        QByteArray name = argument.mid(argument.startsWith("--") ? 2 : 1);
        // Empty optional and empty text differ: "--game" has no value yet, "--game=" has an empty
        // one. The cut is at the first "=", so "--picture=a=b.png" gives "a=b.png".
        std::optional<QByteArray> value;
        if (const qsizetype equals = name.indexOf('='); equals >= 0) {
            value = name.mid(equals + 1);
            name.truncate(equals);
        }
        // A value after "=" is used first; otherwise the next argument is taken, whatever it
        // starts with, so "--preset -x" asks for a preset named "-x". It fails only at the end of
        // the command line.
        auto takeValue = [&]() -> bool {
            if (!value && i + 1 < arguments.size())
                value = arguments[++i];
            return value.has_value();
        };
        const QString shownArgument = QString::fromLocal8Bit(argument);
        bool qtValue = false;
        if (name == "h" || name == "help") {
            read.wantsHelp = true;
        } else if (name == "v" || name == "version") {
            read.wantsVersion = true;
        } else if (name == "print-plan" && !value) {
            // The test for no value makes a flag with one, such as "--print-plan=x", fall through
            // to the refusal of unknown options.
            options.printPlan = true;
        } else if (name == "print-card" && !value) {
            options.printCard = true;
        } else if (name == "print-record" && !value) {
            options.printRecord = true;
        } else if (name == "library" && !value) {
            options.library = true;
        } else if (name == "picture") {
            if (!takeValue())
                return QStringLiteral("Missing value after '%1'.").arg(shownArgument);
            options.picturePath = absolute(*value);
        } else if (name == "map") {
            // Two values: the map, then the file its picture goes to.
            if (!takeValue() || i + 1 >= arguments.size())
                return QStringLiteral("'%1' takes a map and a file: --map MAP01 map.png.")
                    .arg(shownArgument);
            options.mapName = value->toUpper().toStdString();
            // For "--map map01 out.png" takeValue has moved i onto "map01", so the next argument
            // is "out.png". For "--map=map01 out.png" i is still on the option and the next
            // argument is the same file.
            options.mapPath = absolute(arguments[++i]);
        } else if (name == "game") {
            if (!takeValue())
                return QStringLiteral("Missing value after '%1'.").arg(shownArgument);
            read.games << *value;
        } else if (name == "preset" || name == "play") {
            if (!takeValue())
                return QStringLiteral("Missing value after '%1'.").arg(shownArgument);
            read.presets << *value;
            // The last one given stands here, but a second is refused in checkTogether by the
            // length of read.presets.
            options.preset = value->toStdString();
            options.play = name == "play";
        } else if (isQtOption(name, qtValue)) {
            if (!options.files.isEmpty())
                return QStringLiteral("'%1' is one of Qt's options, which are taken only "
                                      "before the first FILE.")
                    .arg(shownArgument);
            // Passed on as typed, dashes and "=value" included. Only a value that stands as its
            // own argument is added after it: "-style fusion" makes two entries, "-style=fusion"
            // one.
            options.qtArguments << argument;
            if (qtValue && !value) {
                if (!takeValue())
                    return QStringLiteral("Missing value after '%1'.").arg(shownArgument);
                options.qtArguments << *value;
            }
        } else {
            return QStringLiteral("Unknown option '%1'.").arg(QString::fromLocal8Bit(name));
        }
    }
    return std::nullopt;
}

// What the arguments read ask together: the game named, or the reason
// they are refused.
std::optional<QString> checkTogether(const ArgumentsRead& read, ProgramOptions& options) {
    // The first rule broken is the one told, so the order of these tests decides the message when
    // several are.
    if (read.presets.size() > 1)
        return QStringLiteral("--preset or --play may be given once.");
    // printPlan takes the game from the preset whenever there is one, so a --game beside it would
    // be passed over without a word.
    if (!read.presets.isEmpty() && !read.games.isEmpty())
        return QStringLiteral("--game goes with no preset: a preset names its game.");
    if (options.play && options.printPlan)
        return QStringLiteral("--print-plan takes --preset, not --play.");
    if (options.library && (options.printPlan || options.printCard || options.printRecord ||
                            !read.presets.isEmpty() || !read.games.isEmpty()))
        return QStringLiteral("--library takes FOLDERs alone.");
    if (options.printRecord && (options.printPlan || options.printCard || options.play))
        return QStringLiteral("--print-record takes FILEs, --game or --preset, and no other "
                              "printing.");
    if (options.printCard && (options.printPlan || !read.presets.isEmpty()))
        return QStringLiteral("--print-card takes FILEs and --game, and nothing of a launch.");
    // The map's name needs no test of its own, as readArguments sets it together with the path.
    if (!options.printCard && (!options.picturePath.isEmpty() || !options.mapPath.isEmpty()))
        return QStringLiteral("--picture and --map go with --print-card.");
    if (options.printCard && options.files.isEmpty())
        return QStringLiteral("--print-card needs a FILE: a WAD, a patch or a zip archive.");
    // An empty options.preset means no preset to printPlan and runningCopyRequest, so "--preset="
    // would otherwise pass as if it had not been given.
    if (!read.presets.isEmpty() && read.presets.first().isEmpty())
        return QStringLiteral("A preset's name is not empty.");
    if (!read.games.isEmpty()) {
        if (read.games.size() > 1)
            return QStringLiteral("--game may be given once.");
        // Only the typed word is put in lower case, so "DOOM2" finds doom2 as long as the table's
        // words are in lower case. With no match options.game stays empty, which the next test
        // relies on.
        for (const GameName& name : gameNames())
            if (read.games.first().toLower() == name.name)
                options.game = name.game;
        if (!options.game)
            return QStringLiteral("unknown game \"%1\": use doom, doom2, heretic or hexen.")
                .arg(QString::fromLocal8Bit(read.games.first()));
    }
    return std::nullopt;
}

} // namespace

ProgramOptions parseProgramOptions(const QByteArrayList& arguments) {
    QCommandLineParser parser;
    describeOptions(parser);
    // Read before the application exists, so the usage names the program itself.
    const QString program =
        arguments.isEmpty()
            ? QStringLiteral("boltrig")
            : QString::fromStdString(
                  std::filesystem::path(arguments.first().toStdString()).filename().string());
    auto usage = [&] {
        // With no application object yet, Qt writes this placeholder where the program's name
        // belongs.
        return parser.helpText().replace(QStringLiteral("<executable_name>"), program);
    };
    // Starts from fresh options, so nothing read before the refusal reaches the caller.
    auto refuse = [&](const QString& why) {
        ProgramOptions options;
        options.action = ProgramOptions::Action::Refuse;
        options.exitCode = 2;
        options.output = program + ": " + why + "\n\n" + usage();
        return options;
    };

    ProgramOptions options;
    // Qt expects the program's name in the first place, as in argv. This is the first argument
    // whole, while the messages show only its file name.
    options.qtArguments << (arguments.isEmpty() ? QByteArray("boltrig") : arguments.first());
    ArgumentsRead read;
    // Comes before help and version, so an unknown option is refused even beside --help.
    if (const auto why = readArguments(arguments, options, read))
        return refuse(*why);
    // Help wins over version, and both over checkTogether: "--help --preset a --play b" shows the
    // help. In these two cases options.game is still empty, since checkTogether is what sets it.
    if (read.wantsHelp) {
        options.action = ProgramOptions::Action::ShowHelp;
        options.output = usage();
        return options;
    }
    if (read.wantsVersion) {
        options.action = ProgramOptions::Action::ShowVersion;
        options.output = QStringLiteral("boltrig %1\n").arg(QStringLiteral(BOLTRIG_VERSION));
        return options;
    }
    if (const auto why = checkTogether(read, options))
        return refuse(*why);
    return options;
}
// Only converts to UTF-8 and hands on, so both versions keep the same rules.
ProgramOptions parseProgramOptions(const QStringList& arguments) {
    QByteArrayList bytes;
    for (const QString& argument : arguments)
        bytes << argument.toUtf8();
    return parseProgramOptions(bytes);
}
