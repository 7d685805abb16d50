#include "launch/EngineRows.h"

#include "launch/LaunchDialog.h"
#include "launch/LaunchForms.h"
#include "plan/EngineTable.h"
#include "plan/LaunchPlanner.h"
#include "plan/ResponseFile.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/LaunchPlan.h"
#include "platform/widgets/FileLists.h"
#include "platform/widgets/FittedLabel.h"
#include "platform/widgets/Look.h"
#include "state/GameTable.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <filesystem>

const char* const EngineRows::DefaultEngine = "As located in Setup";
const char* const EngineRows::DefaultLevel = "Engine's default";

EngineRows::EngineRows(GameId game, AppState& state, platform::Host& host, LaunchForms& forms,
                       QWidget* dialog)
    : QObject(dialog), game_(game), state_(state), host_(host), forms_(forms) {
    engine_ = new QComboBox(dialog);
    engine_->setObjectName(QStringLiteral("cboEngine"));
    engine_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    playedAs_ = new QComboBox(dialog);
    playedAs_->setObjectName(QStringLiteral("cboPlayedAs"));
    playedAs_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    playedAs_->setToolTip(QStringLiteral(
        "The engine a program whose name Bolt Rig does not know (a script or a build of your "
        "own) is started as: which switches, saved games and settings it is given. A program "
        "Bolt Rig knows by its name is always played as that engine."));
    level_ = new QComboBox(dialog);
    level_->setObjectName(QStringLiteral("cboCompat"));
    level_->setMinimumContentsLength(20);
    switches_ = new QLineEdit(dialog);
    switches_->setObjectName(QStringLiteral("txtSwitches"));
    switches_->setMaxLength(1024);
    command_ = new QPlainTextEdit(dialog);
    command_->setObjectName(QStringLiteral("txtCommand"));
    command_->setReadOnly(true);
    command_->setLineWrapMode(QPlainTextEdit::NoWrap);
    command_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    command_->setMinimumWidth(command_->fontMetrics().averageCharWidth() * 56);
    command_->setMinimumHeight(command_->fontMetrics().height() * 6);
    // A read-only text goes on with Tab, as a list does.
    command_->setTabChangesFocus(true);
    copy_ =
        platform::captionButton(QStringLiteral("Copy"), QStringLiteral("cmdCopyCommand"), dialog);
    copy_->setToolTip(QStringLiteral(
        "Puts the command on the clipboard as a POSIX shell command, each word quoted."));
    copiedSign_ = new QLabel(dialog);
    copiedSign_->setObjectName(QStringLiteral("lblCopied"));
    levelNote_ = new platform::FittedLabel(1, dialog);
    levelNote_->setObjectName(QStringLiteral("lblLevelNote"));
    auto* copiedGone = new QTimer(this);
    copiedGone->setSingleShot(true);
    copiedGone->setInterval(2000);
    connect(copiedGone, &QTimer::timeout, copiedSign_, &QLabel::clear);

    connect(engine_, &QComboBox::activated, this, [this](int index) {
        state_.extrasOf(game_).Engine = engine_->itemData(index).toByteArray().toStdString();
        showPlayedAs();
        // A level of another engine would stop this one: back to its default.
        showLevels(true);
        emit changed();
    });
    connect(playedAs_, &QComboBox::activated, this, [this](int index) {
        state_.extrasOf(game_).PlayedAs = playedAs_->itemData(index).toByteArray().toStdString();
        sayWhatTheLocatedIs();
        showLevels(true);
        emit changed();
    });
    connect(level_, &QComboBox::activated, this, [this](int index) {
        state_.extrasOf(game_).Compatibility = level_->itemData(index).toByteArray().toStdString();
        emit changed();
    });
    connect(switches_, &QLineEdit::textEdited, this, [this](const QString& text) {
        state_.extrasOf(game_).MoreSwitches = text.toStdString();
        showCommand();
    });
    connect(switches_, &QLineEdit::editingFinished, this, &EngineRows::changed);
    connect(copy_, &QPushButton::clicked, this, [this, copiedGone] {
        if (copied_.empty())
            return;
        QApplication::clipboard()->setText(QString::fromStdString(copied_));
        copiedSign_->setText(QStringLiteral("Copied"));
        copiedGone->start();
    });
}

QLabel* EngineRows::levelNote() const {
    return levelNote_;
}

std::vector<EngineRows::Row> EngineRows::rows() const {
    return {{"Engine", engine_},
            {"Played As", playedAs_},
            {"Compatibility", level_},
            {"More Switches", switches_},
            {"Command", command_}};
}

std::vector<QWidget*> EngineRows::tabOrder() const {
    return {engine_, playedAs_, level_, switches_, command_, copy_};
}

void EngineRows::load() {
    const GameExtras& extras = state_.extrasOf(game_);
    const QSignalBlocker quiet(engine_);
    engine_->clear();
    engine_->addItem(QString::fromLatin1(DefaultEngine), QByteArray());
    bool listed = extras.Engine.empty();
    for (const std::string& program : gameRow(game_).engines)
        for (const std::string& place : host_.findEngine(program)) {
            engine_->addItem(
                QStringLiteral("%1 (%2)").arg(
                    QString::fromLatin1(familyOfProgram(program, {}).name), platform::shown(place)),
                QByteArray::fromStdString(place));
            listed = listed || place == extras.Engine;
        }
    // One that is no longer found stays shown, for the launch to say so.
    if (!listed)
        engine_->addItem(platform::shown(extras.Engine) + QStringLiteral(" (not found)"),
                         QByteArray::fromStdString(extras.Engine));
    engine_->setCurrentIndex(engine_->findData(QByteArray::fromStdString(extras.Engine)));
    switches_->setText(QString::fromStdString(extras.MoreSwitches));
    showPlayedAs();
    showLevels(false);
}

void EngineRows::sayWhatTheLocatedIs() {
    QString located = QString::fromLatin1(DefaultEngine);
    try {
        const platform::ProgramFacts program = host_.program(locatedProgram(state_[game_]));
        if (program.is(platform::ProgramKind::Native))
            located += QStringLiteral(" (taken for %1)")
                           .arg(QLatin1String(
                               engineFamily(program, state_.extrasOf(game_).PlayedAs).name));
    } catch (const platform::Failure&) {
        // A place no drive reaches: the launch says so.
    }
    engine_->setItemText(0, located);
}

const EngineFamily& EngineRows::familyInForce() const {
    try {
        return familyOfLaunch(game_, state_, host_);
    } catch (const platform::Failure&) {
        return familyOfProgram({}, {}); // a place no drive reaches
    }
}

void EngineRows::showPlayedAs() {
    sayWhatTheLocatedIs();
    const GameExtras& extras = state_.extrasOf(game_);
    const QSignalBlocker quiet(playedAs_);
    playedAs_->clear();
    bool native = false, known = false;
    try {
        const platform::ProgramFacts program =
            host_.program(locatedProgram(launchedGame(state_[game_], extras.Engine)));
        native = program.is(platform::ProgramKind::Native);
        known = isKnownProgram(program.host.filename().string());
    } catch (const platform::Failure&) {
    }
    const EngineFamily& inForce = familyInForce();
    if (!native || known) {
        // Its name, or its kind, decides: said, and not to be changed.
        playedAs_->addItem(native
                               ? QStringLiteral("%1 (by its name)").arg(QLatin1String(inForce.name))
                               : QStringLiteral("Not a native engine"));
        playedAs_->setEnabled(false);
        return;
    }
    // What it is taken for without a pick first: a vanilla engine.
    playedAs_->addItem(QStringLiteral("A vanilla engine"), QByteArray());
    for (const EngineFamily& family : nativeEngineFamilies()) {
        const std::string word = familyWord(family);
        if (word.empty())
            continue;
        playedAs_->addItem(QString::fromLatin1(family.name), QByteArray::fromStdString(word));
        if (&family == &inForce)
            playedAs_->setCurrentIndex(playedAs_->count() - 1);
    }
    playedAs_->setEnabled(true);
}

void EngineRows::showLevels(bool enginePicked) {
    GameExtras& extras = state_.extrasOf(game_);
    const EngineFamily& family = familyInForce();
    const QSignalBlocker quiet(level_);
    // The level picked, by what it is ("Boom"), for an engine picked anew.
    const QString wasLevel =
        level_->currentIndex() > 0 ? level_->currentData(LevelWords).toString() : QString();
    level_->clear();
    level_->addItem(QString::fromLatin1(DefaultLevel), QByteArray());
    if (gameRow(game_).hasCompatLevels && family.compatSwitch)
        for (const CompatLevel& level : family.compatLevels) {
            level_->addItem(QStringLiteral("%1 (%2)").arg(QString::fromLatin1(level.words),
                                                          QString::fromLatin1(level.value)),
                            QByteArray(level.value));
            level_->setItemData(level_->count() - 1, QString::fromLatin1(level.words), LevelWords);
        }
    int index = level_->findData(QByteArray::fromStdString(extras.Compatibility));
    if (enginePicked)
        levelNote_->clear();
    if (index < 0 && enginePicked) {
        // Another engine picked: the same level where it has it (Woof!'s
        // boom is DSDA-Doom's 9), else its default, and said so.
        index = wasLevel.isEmpty() ? -1 : level_->findData(wasLevel, LevelWords);
        if (index > 0) {
            extras.Compatibility = level_->itemData(index).toByteArray().toStdString();
        } else {
            if (!wasLevel.isEmpty())
                levelNote_->setText(
                    QStringLiteral("%1 has no level %2: the engine's default is used.")
                        .arg(QString::fromLatin1(family.name), wasLevel));
            extras.Compatibility.clear();
            index = 0;
        }
    } else if (index < 0) {
        // Remembered, and not one of this engine's: shown, and refused at launch.
        level_->addItem(QString::fromStdString(platform::Failure::printable(extras.Compatibility)) +
                            QStringLiteral(" (not a level of %1)").arg(family.name),
                        QByteArray::fromStdString(extras.Compatibility));
        index = level_->count() - 1;
    }
    level_->setCurrentIndex(index);
    level_->setEnabled(level_->count() > 1);
    showModLevel();
}

void EngineRows::showModLevel() {
    // At the engine's default, a mod's COMPLVL lump picks the level the
    // engine starts at: the default entry says which.
    const CompatLevel* level =
        modCompatLevel(game_, state_.WadArg, state_.extrasOf(game_).Files, familyInForce(), host_);
    const QString text =
        level ? QStringLiteral("The mod's: %1 (%2)")
                    .arg(QString::fromLatin1(level->words), QString::fromLatin1(level->value))
              : QString::fromLatin1(DefaultLevel);
    if (level_->itemText(0) != text)
        level_->setItemText(0, text);
}

void EngineRows::showCommand() {
    showModLevel();
    LaunchDialog* launch = forms_.launch(game_).get();
    if (!launch)
        return;
    LaunchChoices choices = launch->choices();
    // With Game Type empty, Launch starts a normal game.
    QString note;
    if (choices.gameType.empty()) {
        choices.gameType = "Normal";
        note = QStringLiteral("(Game Type is empty: Launch starts a normal game.)\n");
    }
    try {
        const platform::LaunchPlan plan = planLaunch(game_, choices, state_, host_);
        QString text = note + platform::shown(platform::planText(plan).substr(0, 64 * 1024));
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        command_->setPlainText(text);
        copied_ = platform::shellCommand(plan);
    } catch (const platform::Failure& failure) {
        command_->setPlainText(QStringLiteral("Nothing would start: ") +
                               QString::fromUtf8(failure.what()));
        copied_.clear();
    }
    copy_->setEnabled(!copied_.empty());
}
