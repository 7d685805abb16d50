// What the Extras dialog's Files, Saved Game and Demo rows show and do:
// the list of files with Add, Up, Down, Remove and drops; the saved games
// of the game; the demo and what its record holds.

#include "launch/ExtrasDialog.h"

#include "kept/DemoRecords.h"
#include "kept/PlayRecord.h"
#include "launch/LaunchForms.h"
#include "launch/ModTextView.h"
#include "launch/OptionBox.h"
#include "launch/RecordView.h"
#include "mods/ModArchives.h"
#include "mods/ModFiles.h"
#include "plan/LaunchPlanner.h"
#include "plan/SavedGames.h"
#include "plan/SavesAndDemos.h"
#include "plan/WarpList.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/ShownText.h"
#include "platform/desktop/WindowFrame.h"
#include "platform/files/LookedFile.h"
#include "platform/files/SectionFile.h"
#include "platform/files/ZipArchive.h"
#include "platform/widgets/DroppedFiles.h"
#include "platform/widgets/FailureMessage.h"
#include "platform/widgets/FileLists.h"
#include "platform/widgets/FittedLabel.h"
#include "platform/widgets/WorkDialog.h"
#include "state/GameTable.h"

#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
#include <QWindow>

#include <algorithm>
#include <chrono>

QString extrasFileText(const std::string& shownName, platform::Host::ListedFile::State state) {
    using State = platform::Host::ListedFile::State;
    const QString path = QString::fromStdString(platform::shownInLine(shownName));
    switch (state) {
    case State::There:
        return path;
    case State::Gone:
        return path + QStringLiteral(" (gone)");
    case State::OthersFile:
        return path + QStringLiteral(" (another user's)");
    case State::OthersCanChange:
        return path + QStringLiteral(" (others can change it)");
    }
    return path;
}

namespace {

// Whether a Files entry's mod has a text file to show.
constexpr int HasTextRole = Qt::UserRole + 1;

// What a demo's record names, as the description under the Demo rows says
// it in a line or two (the engine, the IWAD and the first few files, the
// rest counted), and whole for its tooltip; each name as it is shown in a
// line of the program's own.
struct RecordNames {
    std::string shown, whole;
};

RecordNames recordNames(const DemoRecord& record) {
    constexpr size_t namesShown = 4;
    std::vector<std::string> names{record.iwad.path};
    auto fileName = [](const std::string& path) { return path.substr(path.rfind('\\') + 1); };
    if (record.wad)
        names.push_back(fileName(record.wad->path));
    for (const RecordedFile& file : record.files)
        names.push_back(fileName(file.path));
    RecordNames said{platform::shownInLine(record.engine) + ": ",
                     platform::shownInLine(record.engine) + ": "};
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string name = (i ? " + " : "") + platform::shownInLine(names[i]);
        said.whole += name;
        if (i < namesShown)
            said.shown += name;
    }
    if (names.size() > namesShown)
        said.shown += " and " + std::to_string(names.size() - namesShown) + " more";
    return said;
}

} // namespace

void ExtrasDialog::showSavedGames() {
    const int picked = state_.extrasOf(game_).SavedGame;
    savedGame_->clear();
    savedGame_->addItem(QStringLiteral("None"), -1);
    for (const SavedGameEntry& entry : savedGames(game_, state_, host_)) {
        savedGame_->addItem(QString::fromStdString(entry.text), entry.slot);
        if (entry.slot == picked)
            savedGame_->setCurrentIndex(savedGame_->count() - 1);
    }
    if (savedGame_->itemData(savedGame_->currentIndex()).toInt() != picked)
        state_.extrasOf(game_).SavedGame = -1; // its save has gone
    savedGame_->setEnabled(savedGame_->count() > 1);
}

void ExtrasDialog::showDemo() {
    const GameExtras& extras = state_.extrasOf(game_);
    demo_->setCurrentIndex(int(extras.Demo));
    if (demosListed_.valid()) { // an earlier listing, of folders as they were
        demosDue_->stop();
        demosListed_.wait();
        demosListed_ = {};
    }
    listDemos_ = nullptr;
    std::vector<std::filesystem::path> folders;
    try {
        folders = demoFolders(game_, state_, host_);
    } catch (const platform::Failure&) {
        // A game not located yet has no demos; its launch says why.
    }
    // The demos recorded, then the game's own where they are elsewhere,
    // each name once.
    auto list = [folders](std::vector<std::vector<std::string>> candidates) {
        QStringList names;
        QSet<QString> listed; // in lower case
        for (size_t i = 0; i < folders.size(); ++i) {
            if (candidates.size() <= i)
                candidates.push_back(platform::Host::demoCandidates(folders[i]));
            for (const std::string& name : platform::Host::newestDemos(folders[i], candidates[i])) {
                const QString text = QString::fromStdString(name);
                if (!listed.contains(text.toLower())) {
                    listed.insert(text.toLower());
                    names << text;
                }
            }
        }
        return names;
    };
    // A folder of no more demos than are listed is listed at once. One of
    // thousands (its size says so, or its names), whose demos must all be
    // looked at for the newest, is read off this thread while the dialog
    // shows, and the list is filled when it is, or as soon as the player
    // goes to the box.
    bool thousands = std::any_of(folders.begin(), folders.end(), [](const auto& folder) {
        struct stat st {};
        return platform::lookedStat(folder, &st) == 0 && st.st_size > 64 * 1024;
    });
    std::vector<std::vector<std::string>> candidates;
    if (!thousands) {
        size_t count = 0;
        for (const std::filesystem::path& folder : folders) {
            candidates.push_back(platform::Host::demoCandidates(folder));
            count += candidates.back().size();
        }
        thousands = count > platform::Host::mostDemos;
    }
    {
        const QSignalBlocker quiet(demoName_);
        demoName_->clear();
        showInOptionBox(demoName_, QString::fromStdString(extras.DemoName));
    }
    if (!thousands) {
        fillDemoNames(list(std::move(candidates)));
    } else {
        // Begun once the dialog is on the screen, so that it never keeps it
        // from showing.
        listDemos_ = [list = std::move(list), candidates = std::move(candidates)]() mutable {
            return list(std::move(candidates));
        };
        demosDue_->start();
    }
    demoName_->setEnabled(extras.Demo != DemoUse::None);
    showDemoInfo();
}

void ExtrasDialog::fillDemoNames(const QStringList& names) {
    const QSignalBlocker quiet(demoName_);
    const QString text = demoName_->currentText();
    demoName_->clear();
    demoName_->addItems(names);
    showInOptionBox(demoName_, text);
}

void ExtrasDialog::takeListedDemos(bool wait) {
    if (listDemos_ && (wait || (windowHandle() && windowHandle()->isExposed()))) {
        demosListed_ = std::async(std::launch::async, std::move(listDemos_));
        listDemos_ = nullptr;
    }
    if (!demosListed_.valid())
        return;
    if (!wait && demosListed_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    demosDue_->stop();
    fillDemoNames(demosListed_.get());
}

void ExtrasDialog::showDemoInfo() {
    const GameExtras& extras = state_.extrasOf(game_);
    QString text, tip;
    if (extras.Demo == DemoUse::Record && demoNameProblem(extras.DemoName).empty()) {
        text = QStringLiteral("%1.txt beside the demo will say what it is recorded with.")
                   .arg(QString::fromStdString(extras.DemoName));
    } else if (extras.Demo != DemoUse::None && demoNameProblem(extras.DemoName).empty()) {
        try {
            for (const std::filesystem::path& folder : demoFolders(game_, state_, host_)) {
                const auto demo = host_.demoFile(folder, extras.DemoName);
                if (!demo)
                    continue;
                const std::string holds = demoHeaderText(game_, demoHeaderOf(*demo));
                text = QString::fromStdString(holds.empty() ? "A demo Bolt Rig cannot read."
                                                            : holds + ".");
                if (const auto record = recordBeside(*demo, host_)) {
                    const RecordNames names = recordNames(*record);
                    text += QString::fromStdString(" Recorded with " + names.shown + ".");
                    tip = QString::fromStdString("Recorded with " + names.whole + ".");
                } else {
                    text += QStringLiteral(" No record says what it was recorded with.");
                }
                break;
            }
        } catch (const platform::Failure&) {
            // A game not located yet has no demos.
        }
    }
    demoInfo_->setText(text);
    demoInfo_->setTip(tip);
}

void ExtrasDialog::showFiles(int current) {
    files_->clear();
    for (const std::string& file : state_.extrasOf(game_).Files) {
        const platform::Host::ListedFile listed = host_.listedFile(file);
        std::string name = file.substr(file.rfind('\\') + 1);
        if (const std::string archive = archiveNameOf(listed.host, host_); !archive.empty())
            name = archive + ": " + name;
        auto* item = new QListWidgetItem(extrasFileText(name, listed.state), files_);
        // Its path, and the mod by its text's title and author, where it
        // has them.
        QString path = QString::fromStdString(platform::shownInLine(file));
        std::optional<ModText> text;
        if (listed.state != platform::Host::ListedFile::State::Gone)
            text = textOfModFile(listed.host, host_);
        if (text && !text->fields.title.empty()) {
            std::string named = text->fields.title;
            if (!text->fields.author.empty())
                named += " by " + text->fields.author;
            path += u'\n' + QString::fromStdString(platform::shownInLine(named));
        }
        // What its text says it needs, as the text says it.
        if (text && !text->fields.advancedEngine.empty())
            path += QStringLiteral("\nAdvanced engine needed: ") +
                    QString::fromStdString(platform::shownInLine(text->fields.advancedEngine));
        item->setToolTip(listed.why.empty() ? path
                                            : path + u'\n' + QString::fromStdString(listed.why));
        item->setData(Qt::AccessibleDescriptionRole, path);
        item->setData(Qt::UserRole, QString::fromStdString(file));
        item->setData(HasTextRole, text.has_value());
    }
    if (files_->count())
        files_->setCurrentRow(std::clamp(current, 0, files_->count() - 1));
    const bool any = files_->count() > 0;
    up_->setEnabled(any);
    down_->setEnabled(any);
    remove_->setEnabled(any);
    showTextButton();
    showPlayRecord();
}

namespace {

// The maps a launch of the mod has, in Warp's order: each lump and title.
std::vector<RecordView::Map> mapsOfMod(GameId game, const AppState& state,
                                       const platform::Host& host) {
    std::vector<RecordView::Map> maps;
    try {
        const WarpList list =
            warpList(game, state.WadArg, state.extrasOf(game).Files, state[game].GameDir, host);
        for (const WarpEntry& entry : list.entries)
            if (!entry.lump.empty() && entry.fromFiles)
                maps.push_back({entry.lump, entry.title});
    } catch (const platform::Failure&) {
        // a game not located: no maps known
    }
    return maps;
}

} // namespace

void ExtrasDialog::showPlayRecord() {
    const std::vector<std::string>& files = state_.extrasOf(game_).Files;
    std::string said;
    bool played = false;
    try {
        const ModRecord record =
            recordOf(host_, modOfLaunch(game_, state_.WadArg, files, state_, host_), game_);
        played = record.sessions > 0;
        std::vector<std::string> lumps;
        for (const RecordView::Map& map : mapsOfMod(game_, state_, host_))
            lumps.push_back(map.lump);
        said = lumps.empty() && record.sessions > 0
                   ? std::to_string(record.sessions) +
                         (record.sessions == 1 ? " session" : " sessions") + ", last played " +
                         recordDateText(record.lastPlayed).substr(0, 10)
                   : recordSummary(record, lumps);
        if (said.empty())
            said = "Not played yet";
    } catch (const platform::Failure& failure) {
        said = std::string("The play record cannot be read: ") + failure.what();
    }
    playRecord_->setText(QString::fromStdString(said));
    // Nothing to show of a mod never played.
    record_->setEnabled(played);
    record_->setAccessibleDescription(playRecord_->text());
}

void ExtrasDialog::openPlayRecord() {
    platform::guarded(this, [&] {
        const std::vector<std::string>& files = state_.extrasOf(game_).Files;
        const ModRecord record =
            recordOf(host_, modOfLaunch(game_, state_.WadArg, files, state_, host_), game_);
        std::string name = gameRow(game_).name;
        if (!state_.WadArg.empty())
            name = state_.WadArg.substr(state_.WadArg.rfind('\\') + 1);
        else if (!files.empty())
            name = files.front().substr(files.front().rfind('\\') + 1);
        RecordView& view = forms_.record().load();
        view.showRecord(QString::fromStdString(platform::shownInLine(name)), record,
                        mapsOfMod(game_, state_, host_));
        platform::placeOver(&view, this);
        forms_.record().show();
    });
}

void ExtrasDialog::showTextButton() {
    const QListWidgetItem* item = files_->currentItem();
    text_->setEnabled(item && item->data(HasTextRole).toBool());
}

void ExtrasDialog::showModText() {
    const QListWidgetItem* item = files_->currentItem();
    if (!item)
        return;
    platform::guarded(this, [&] {
        const std::string file = item->data(Qt::UserRole).toString().toStdString();
        const std::string name = file.substr(file.rfind('\\') + 1);
        const auto text = textOfModFile(host_.hostPath(file), host_);
        if (!text)
            throw platform::Failure("No text file that came with " + platform::shownInLine(name) +
                                    " can be read now.");
        ModTextView& view = forms_.modText().load();
        view.showText(QString::fromStdString(platform::shownInLine(name)),
                      QString::fromStdString(platform::shownInLine(text->fields.title)),
                      QString::fromStdString(platform::shownInLine(text->source)),
                      QString::fromStdString(platform::withoutBidiControls(text->text)));
        platform::placeOver(&view, this);
        forms_.modText().show();
    });
}

void ExtrasDialog::addFile(const std::string& dosPath) {
    platform::guarded(this, [&] {
        // An archive adds the WADs and patches it holds, in its order.
        const std::filesystem::path file = host_.hostPath(dosPath);
        if (platform::isZipArchive(file))
            insertFiles(modFilesAsDos({file}, host_, platform::workInDialog(this)), -1);
        else
            insertFiles({dosPath}, -1);
    });
}

void ExtrasDialog::dropFiles(const std::vector<std::filesystem::path>& dropped, int at) {
    platform::guarded(this, [&] {
        insertFiles(modFilesAsDos(dropped, host_, platform::workInDialog(this)), at);
    });
}

bool ExtrasDialog::eventFilter(QObject* watched, QEvent* event) {
    if (demoName_ && (watched == demoName_ || watched == demoName_->lineEdit())) {
        // The player goes to the names: they are there.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::KeyPress)
            takeListedDemos(true);
        return platform::Form::eventFilter(watched, event);
    }
    if (watched != files_->viewport())
        return platform::Form::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (drag->mimeData()->hasUrls())
            drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // Before the file it is dropped on; below them all, at the end.
        const QModelIndex on = files_->indexAt(drop->position().toPoint());
        if (const auto dropped = platform::takeDroppedFiles(drop, this))
            dropFiles(*dropped, on.isValid() ? on.row() : -1);
        return true;
    }
    default:
        return platform::Form::eventFilter(watched, event);
    }
}

void ExtrasDialog::insertFiles(const std::vector<std::string>& dosPaths, int at) {
    std::vector<std::string>& files = state_.extrasOf(game_).Files;
    const std::vector<std::string> before = files;
    size_t place = at < 0 || size_t(at) > files.size() ? files.size() : size_t(at);
    int added = -1, there = -1;
    for (const std::string& dosPath : dosPaths) {
        const auto it = std::find(files.begin(), files.end(), dosPath);
        if (it != files.end()) {
            // There already: it keeps its place.
            there = there < 0 ? int(it - files.begin()) : there;
            continue;
        }
        files.insert(files.begin() + std::ptrdiff_t(place), dosPath);
        added = added < 0 ? int(place) : added;
        ++place;
    }
    if (added < 0) {
        showFiles(there);
        return;
    }
    // A list that could not be read back is not kept: the files stay out.
    if (!changed(added)) {
        files = before;
        showFiles(int(files.size()) - 1);
        forms_.showExtrasInForce(game_);
    }
}

void ExtrasDialog::move(int by) {
    std::vector<std::string>& files = state_.extrasOf(game_).Files;
    const int from = files_->currentRow();
    const int to = from + by;
    if (from < 0 || to < 0 || to >= int(files.size()))
        return;
    std::swap(files[size_t(from)], files[size_t(to)]);
    changed(to);
}

void ExtrasDialog::remove() {
    std::vector<std::string>& files = state_.extrasOf(game_).Files;
    const int row = files_->currentRow();
    if (row < 0 || row >= int(files.size()))
        return;
    files.erase(files.begin() + row);
    changed(row);
}

bool ExtrasDialog::changed(int current) {
    showFiles(current);
    files_->setFocus();
    return remember();
}
