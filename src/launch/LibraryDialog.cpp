/*
 * Shows the mods found in the user's library folders as a sortable, searchable table and asks for
 * the chosen one to be played. The folders are read on a worker thread, which posts its progress
 * and its end back to the dialog's thread; the end of a scan reloads the folder list and the rows.
 * Rows travel from the library into rows_, are turned into ready-made cells for the model, and
 * reach the view through a filter that also sorts. rows_ and the model's rows are built together
 * in the same order, so a row number carried by the model leads from a visible line back to its
 * library entry. Only one scan runs at a time, and its thread is joined before its state is freed.
 */
#include "launch/LibraryDialog.h"

#include "kept/ExtrasFile.h"
#include "kept/PlayRecord.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/ShownText.h"
#include "platform/widgets/FailureMessage.h"
#include "platform/widgets/Look.h"
#include "state/GameTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace fs = std::filesystem;

namespace {

// The order is shared by the cells and sorts arrays, the header names and the view. File has to
// stay last, because File + 1 is used as the number of columns.
enum Column { Title, Author, Game, Maps, Size, Date, LastPlayed, Finished, Favourite, Tags, File };

constexpr int RowIndexRole = Qt::UserRole + 1; // the row's place in rows_
constexpr int SortRole = Qt::UserRole + 2;
constexpr int SearchRole = Qt::UserRole + 3; // what the search reads, lower case
constexpr int GameRole = Qt::UserRole + 4;   // an index into AllGames; -1: not told
constexpr int MarksRole = Qt::UserRole + 5;  // 1 favourite, 2 played, 4 finished all

QString shown(const std::string& text) {
    return QString::fromStdString(platform::shownInLine(text));
}

} // namespace

// What the view shows of each row, made once as the rows are read: its
// cells, what it sorts by, what the search reads, its game and marks.
struct LibraryModel::Shown {
    // Indexed by Column.
    QString cells[File + 1];
    // Kept apart from the cells so that numbers sort as numbers: 9 maps come before 10, which as
    // text would be the other way round.
    QVariant sorts[File + 1];
    QString search;
    // Spoken in place of the Title cell, for the whole row.
    QString said;
    int game = -1;
    // Bits added together, as MarksRole tells: a favourite with every map finished but no session
    // counted would be 1 + 4 = 5.
    int marks = 0;
};

LibraryModel::LibraryModel(QObject* parent) : QAbstractTableModel(parent) {}
// Defined here because Shown is complete only in this file, and destroying the vector of them
// needs the whole type.
LibraryModel::~LibraryModel() = default;

// The reset makes the view drop its current index and selection, so the caller has to choose a
// current row again afterwards.
void LibraryModel::setRows(std::vector<Shown> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

// A table has no rows below its rows: a valid parent gets 0, or the tree view would look for
// children.
int LibraryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int LibraryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : File + 1;
}

// Works only from the strings and values made beforehand, so painting, sorting and filtering do
// not touch the library or the disk.
QVariant LibraryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || size_t(index.row()) >= rows_.size())
        return {};
    const Shown& row = rows_[size_t(index.row())];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return row.cells[column];
    case SortRole:
        return row.sorts[column];
    // This is the row in the model, not in the view; it stays right however the filter sorts or
    // hides rows.
    case RowIndexRole:
        return index.row();
    case SearchRole:
        return row.search;
    case GameRole:
        return row.game;
    case MarksRole:
        return row.marks;
    case Qt::AccessibleTextRole:
        return column == 0 ? row.said : row.cells[column];
    default:
        return {};
    }
}

QVariant LibraryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const char* const names[] = {"Title",     "Author", "Game",        "Maps",
                                        "Size",      "Date",   "Last played", "Finished",
                                        "Favourite", "Tags",   "File"};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section <= File)
        return QString::fromLatin1(names[section]);
    return {};
}

// Lower case here matches the lower case of the search text in each row. Extra spaces make no
// empty words, and a blank box leaves no words, which lets each row through.
void LibraryFilter::setSearch(const QString& text) {
    words_ = text.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    invalidateFilter();
}

// A negative number means no choice of game; otherwise it is compared with the row's index into
// AllGames.
void LibraryFilter::setGame(int game) {
    game_ = game;
    invalidateFilter();
}

// The three are set in one call so that the rows are filtered again once, not three times.
void LibraryFilter::setOnly(bool favourites, bool notPlayed, bool finished) {
    favourites_ = favourites;
    notPlayed_ = notPlayed;
    finished_ = finished;
    invalidateFilter();
}

// A row has to pass the game, the marks and the words together. With marks 3 (favourite and
// played) it passes the favourites box, fails the not played box, and fails the finished box
// because bit 4 is not set. The cheap number tests come before the text.
bool LibraryFilter::filterAcceptsRow(int row, const QModelIndex& parent) const {
    const QModelIndex index = sourceModel()->index(row, 0, parent);
    if (game_ >= 0 && index.data(GameRole).toInt() != game_)
        return false;
    const int marks = index.data(MarksRole).toInt();
    if ((favourites_ && !(marks & 1)) || (notPlayed_ && (marks & 2)) || (finished_ && !(marks & 4)))
        return false;
    const QString searched = index.data(SearchRole).toString();
    // Each word may stand anywhere, inside a longer word too, and in a different field from the
    // others: one can match the author and the next a map title.
    for (const QString& word : words_)
        if (!searched.contains(word))
            return false;
    return true;
}

// Exists only while a scan is under way, so a scan_ that is not null means one is running. The
// worker reads cancel through a plain pointer, and the thread must be joined before this is
// destroyed, as destroying a joinable std::thread ends the program.
struct LibraryDialog::Scan {
    std::atomic<bool> cancel{false};
    std::thread thread;
};

// Builds the widgets and their connections only; the folders and rows are filled in by load().
LibraryDialog::LibraryDialog(AppState& state, platform::Host& host) : state_(state), host_(host) {
    setObjectName(QStringLiteral("mnuLibrary"));
    setWindowTitle(QStringLiteral("Library"));

    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("txtSearch"));
    search_->setClearButtonEnabled(true);
    search_->setPlaceholderText(QStringLiteral("Title, author, file, map or tag"));
    game_ = new QComboBox(this);
    game_->setObjectName(QStringLiteral("cboLibraryGame"));
    // Stands at index 0, ahead of the games in AllGames order, which is why refilter() takes 1
    // from the index.
    game_->addItem(QStringLiteral("Every game"));
    for (const GameId game : AllGames)
        game_->addItem(QString::fromLatin1(gameRow(game).name));
    favourites_ = new QCheckBox(QStringLiteral("&Favourites"), this);
    favourites_->setObjectName(QStringLiteral("chkFavourites"));
    notPlayed_ = new QCheckBox(QStringLiteral("&Not played"), this);
    notPlayed_->setObjectName(QStringLiteral("chkNotPlayed"));
    finished_ = new QCheckBox(QStringLiteral("F&inished"), this);
    finished_->setObjectName(QStringLiteral("chkFinished"));

    model_ = new LibraryModel(this);
    filter_ = new LibraryFilter(this);
    filter_->setSourceModel(model_);
    // Without this the proxy would sort by the displayed text, and sizes and counts would come out
    // in the wrong order.
    filter_->setSortRole(SortRole);
    filter_->setSortCaseSensitivity(Qt::CaseInsensitive);
    view_ = new QTreeView(this);
    view_->setObjectName(QStringLiteral("lstLibrary"));
    view_->setAccessibleName(QStringLiteral("Mods"));
    view_->setModel(filter_);
    view_->setRootIsDecorated(false);
    view_->setUniformRowHeights(true);
    view_->setSortingEnabled(true);
    view_->sortByColumn(Title, Qt::AscendingOrder);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->header()->setSectionResizeMode(QHeaderView::Interactive);
    const QFontMetrics metrics(view_->font());
    // Measured in the view's own font, about 100 characters by 16 lines, so that it grows with the
    // font.
    view_->setMinimumSize(metrics.averageCharWidth() * 100, metrics.height() * 16);
    view_->setColumnWidth(Title, metrics.averageCharWidth() * 28);
    // Both widgets pass their keys through eventFilter(), which makes Enter play from either of
    // them.
    view_->installEventFilter(this);
    search_->installEventFilter(this);

    folders_ = new QListWidget(this);
    folders_->setObjectName(QStringLiteral("lstLibraryFolders"));
    folders_->setMaximumHeight(metrics.height() * 4);
    addFolder_ = platform::captionButton(QStringLiteral("Add Folder..."),
                                         QStringLiteral("cmdAddFolder"), this);
    removeFolder_ = platform::captionButton(QStringLiteral("Remove Folder"),
                                            QStringLiteral("cmdRemoveFolder"), this);
    play_ = platform::captionButton(QStringLiteral("Play"), QStringLiteral("cmdLibraryPlay"), this);
    favourite_ =
        platform::captionButton(QStringLiteral("Favourite"), QStringLiteral("cmdFavourite"), this);
    close_ =
        platform::captionButton(QStringLiteral("Close"), QStringLiteral("cmdLibraryClose"), this);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("barScan"));
    progressText_ = new QLabel(this);
    progressText_->setObjectName(QStringLiteral("lblScan"));
    progress_->setAccessibleName(QStringLiteral("Reading the folders"));
    cancel_ =
        platform::captionButton(QStringLiteral("Cancel"), QStringLiteral("cmdCancelScan"), this);

    auto* layout = new QVBoxLayout(this);
    auto* find = new QHBoxLayout;
    find->addWidget(platform::rowLabel(QStringLiteral("&Search"), search_, this));
    find->addWidget(search_, 1);
    find->addWidget(platform::rowLabel(QStringLiteral("&Game"), game_, this));
    find->addWidget(game_);
    find->addWidget(favourites_);
    find->addWidget(notPlayed_);
    find->addWidget(finished_);
    layout->addLayout(find);
    layout->addWidget(view_, 1);
    auto* scanRow = new QHBoxLayout;
    scanRow->addWidget(progressText_, 1);
    scanRow->addWidget(progress_, 1);
    scanRow->addWidget(cancel_);
    layout->addLayout(scanRow);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(platform::rowLabel(QStringLiteral("F&olders"), folders_, this), 0,
                      Qt::AlignTop);
    bottom->addWidget(folders_, 1);
    auto* folderButtons = new QVBoxLayout;
    folderButtons->addWidget(addFolder_);
    folderButtons->addWidget(removeFolder_);
    folderButtons->addStretch(1);
    bottom->addLayout(folderButtons);
    bottom->addStretch(1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(play_);
    buttons->addWidget(favourite_);
    buttons->addStretch(1);
    buttons->addWidget(close_);
    bottom->addLayout(buttons);
    layout->addLayout(bottom);
    // The scan row takes no room until startScan() shows it.
    progress_->hide();
    progressText_->hide();
    cancel_->hide();

    // The search text goes straight to the filter; the game and the three boxes share refilter(),
    // which reads them all at once.
    connect(search_, &QLineEdit::textChanged, filter_, &LibraryFilter::setSearch);
    connect(game_, &QComboBox::currentIndexChanged, this, &LibraryDialog::refilter);
    for (QCheckBox* box : {favourites_, notPlayed_, finished_})
        connect(box, &QCheckBox::toggled, this, &LibraryDialog::refilter);
    connect(view_, &QTreeView::doubleClicked, this, &LibraryDialog::playCurrent);
    connect(play_, &QPushButton::clicked, this, &LibraryDialog::playCurrent);
    connect(favourite_, &QPushButton::clicked, this, &LibraryDialog::toggleFavourite);
    connect(addFolder_, &QPushButton::clicked, this, &LibraryDialog::chooseFolder);
    connect(removeFolder_, &QPushButton::clicked, this, &LibraryDialog::removeFolder);
    // Only asks the worker to stop. The dialog is tidied in scanEnded(), which the worker still
    // posts when it ends early.
    connect(cancel_, &QPushButton::clicked, this, [this] {
        if (scan_)
            scan_->cancel = true;
    });
    connect(close_, &QPushButton::clicked, this, &LibraryDialog::unload);
    // Each call puts the second widget straight after the first, so the calls have to follow the
    // chain from start to end.
    setTabOrder(search_, game_);
    setTabOrder(game_, favourites_);
    setTabOrder(favourites_, notPlayed_);
    setTabOrder(notPlayed_, finished_);
    setTabOrder(finished_, view_);
    setTabOrder(view_, play_);
    setTabOrder(play_, favourite_);
    setTabOrder(favourite_, folders_);
    setTabOrder(folders_, addFolder_);
    setTabOrder(addFolder_, removeFolder_);
    setTabOrder(removeFolder_, close_);
    fixSize();
}

// The worker uses the Scan and posts calls to this dialog, so it has to be finished before either
// goes away. Setting cancel first keeps the wait in join() short.
LibraryDialog::~LibraryDialog() {
    if (scan_) {
        scan_->cancel = true;
        scan_->thread.join();
    }
}

// What the library already holds is shown first, and the scan then brings it up to date.
// showFolders() has to run before offerFilesFolders(), which counts the lines of the folder list.
void LibraryDialog::load() {
    showFolders();
    showRows();
    search_->setFocus();
    startScan();
    offerFilesFolders();
}

void LibraryDialog::offerFilesFolders() {
    // Once, while the library has no folder: the folders of the files in
    // any game's Files.
    const fs::path prefix = host_.driveMap().prefix();
    std::vector<fs::path> offered;
    try {
        if (folders_->count() > 0 || folderOfferMade(prefix))
            return;
        for (const GameId game : AllGames) {
            // The game's Files are looked at only when readExtras gives back an empty result;
            // otherwise the game is passed over.
            if (!readExtras(game, state_, host_).empty())
                continue;
            for (const std::string& file : state_.extrasOf(game).Files)
                try {
                    // The try stands inside the loop, so a file that cannot be mapped loses only
                    // its own folder.
                    const fs::path folder = host_.hostPath(file).parent_path();
                    // Several files in one folder offer it once, and the folders keep the order in
                    // which they were first met.
                    if (std::find(offered.begin(), offered.end(), folder) == offered.end())
                        offered.push_back(folder);
                } catch (const platform::Failure&) {
                    // a drive not mapped: nothing to offer
                }
        }
        // Marked before the question is asked, and even when no folder was found, so a No or a
        // closed box is not followed by the same question next time. A Failure here means nothing
        // is asked.
        markFolderOfferMade(prefix);
    } catch (const platform::Failure&) {
        return; // the library cannot be read: said when it is scanned
    }
    if (offered.empty())
        return;
    std::string text = "Add the folders of the files in your games' Files to the Library?\n";
    for (const fs::path& folder : offered)
        text += "\n" + platform::shownInLine(folder.string());
    QMessageBox* box =
        platform::messageBox(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, this);
    box->setObjectName(QStringLiteral("libraryFolderOffer"));
    box->setDefaultButton(QMessageBox::Yes);
    QAbstractButton* yes = box->button(QMessageBox::Yes);
    // The answer comes after this method has returned, so the list of folders is copied into the
    // handler.
    connect(box, &QMessageBox::buttonClicked, this, [this, yes, offered](QAbstractButton* clicked) {
        if (clicked != yes)
            return;
        platform::guarded(this, [&] {
            for (const fs::path& folder : offered)
                addLibraryFolder(host_.driveMap().prefix(), folder);
            showFolders();
            // The scan begun by load() may still be running; startScan() then notes that another
            // is wanted.
            startScan();
        });
    });
    // Returns at once and leaves the dialog's events running while the question is open.
    box->open();
}

// The folder appears in the list straight away; its mods appear when the scan has ended.
void LibraryDialog::addFolder(const fs::path& folder) {
    platform::guarded(this, [&] {
        addLibraryFolder(host_.driveMap().prefix(), folder);
        showFolders();
        startScan();
    });
}

// Rebuilds the list from the library, which deletes the old items, so no item pointer may be kept
// across a call.
void LibraryDialog::showFolders() {
    folders_->clear();
    try {
        for (const LibraryFolder& folder : libraryFolders(host_.driveMap().prefix())) {
            auto* item = new QListWidgetItem(
                QString::fromStdString(platform::shownInLine(folder.path.string())) +
                    (folder.gone ? QStringLiteral("  (gone)") : QString()),
                folders_);
            // The path itself is kept beside the text, since the text may carry "(gone)" and is
            // made for display. removeFolder() reads it from here.
            item->setData(Qt::UserRole, QString::fromStdString(folder.path.string()));
        }
    } catch (const platform::Failure& failure) {
        platform::showFailure(this, failure.what());
    }
    // A current line gives Remove Folder something to act on without a click first.
    if (folders_->count())
        folders_->setCurrentRow(0);
    removeFolder_->setEnabled(folders_->count() > 0);
}

// Reads the rows again, joins each with its play record and hands the finished cells to the model.
// Pointers into rows_, such as those from currentRow(), are no longer valid after a call.
void LibraryDialog::showRows() {
    const fs::path prefix = host_.driveMap().prefix();
    try {
        rows_ = libraryRows(prefix);
    } catch (const platform::Failure& failure) {
        // Emptied so that the table does not go on showing rows from an earlier read beside the
        // failure.
        rows_.clear();
        platform::showFailure(this, failure.what());
    }
    // The play record of each row: its mod's key, with the IWAD found for
    // its game.
    std::map<std::pair<std::string, std::string>, RecordGlance> glances;
    try {
        glances = recordGlances(prefix);
    } catch (const platform::Failure&) {
        // a record that cannot be read: nothing played shown
    }
    std::map<GameId, std::string> iwads;
    // Looks up the IWAD once for each game rather than for each row; an empty answer is remembered
    // too. The reference stays good because std::map does not move its entries when others are
    // added.
    auto iwadOf = [&](GameId game) -> const std::string& {
        if (!iwads.count(game))
            iwads[game] = iwadOfGame(game, state_, host_);
        return iwads[game];
    };

    const QLocale locale;
    const std::shared_ptr<void> lookingOnce = host_.lookOnce();
    std::vector<LibraryModel::Shown> shownRows(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i) {
        const LibraryRow& row = rows_[i];
        RecordGlance glance;
        // A row with no game told has no key to look up, and like a row with no record it keeps
        // the blank glance: never played, nothing finished.
        if (row.game)
            if (const auto found = glances.find(
                    {modKey(iwadOf(*row.game), filesOfRow(row)), gameRow(*row.game).word});
                found != glances.end())
                glance = found->second;
        const QString file = QString::fromStdString(row.path.filename().string());
        // One mark at most: that others can change the file is shown ahead of its being gone.
        const QString mark = row.othersCanChange.empty()
                                 ? (row.gone ? QStringLiteral(" (gone)") : QString())
                                 : QStringLiteral(" (others can change it)");
        LibraryModel::Shown& shownRow = shownRows[i];
        QString* cells = shownRow.cells;
        // The mark becomes part of the title, so it is sorted and spoken with it, but the search
        // text is made from the plain title.
        cells[Title] = shown(row.title) + mark;
        cells[Author] = shown(row.author);
        cells[Game] = row.game ? QString::fromLatin1(gameRow(*row.game).name) : QString();
        // A count of 0 leaves the cell blank, while its sort value stays 0.
        cells[Maps] = row.maps ? QString::number(row.maps) : QString();
        // Counted in units of 1024 with one decimal, so 1536 bytes show as 1.5 kilobytes, written
        // in the user's locale.
        cells[Size] = locale.formattedDataSize(row.size, 1, QLocale::DataSizeTraditionalFormat);
        cells[Date] =
            QDateTime::fromSecsSinceEpoch(row.written).toString(QStringLiteral("yyyy-MM-dd"));
        // Only the first ten characters are kept, which is the length of a date such as
        // yyyy-MM-dd. A time of 0 means never played and shows nothing.
        cells[LastPlayed] = glance.lastPlayed
                                ? QString::fromStdString(recordDateText(glance.lastPlayed)).left(10)
                                : QString();
        // With 3 of 12 maps finished this reads "3 of 12"; with none finished it stays blank.
        cells[Finished] = glance.mapsFinished
                              ? QStringLiteral("%1 of %2").arg(glance.mapsFinished).arg(row.maps)
                              : QString();
        cells[Favourite] = row.favourite ? QStringLiteral("★") : QString();
        cells[Tags] = shown(row.tags);
        cells[File] = file;
        QVariant* sorts = shownRow.sorts;
        // Texts are sorted in lower case, dates and sizes by their raw numbers. Mods never played
        // have 0 and so come first when Last played ascends.
        sorts[Title] = cells[Title].toLower();
        sorts[Author] = cells[Author].toLower();
        sorts[Game] = cells[Game];
        sorts[Maps] = row.maps;
        sorts[Size] = qlonglong(row.size);
        sorts[Date] = qlonglong(row.written);
        sorts[LastPlayed] = qlonglong(glance.lastPlayed);
        sorts[Finished] = glance.mapsFinished;
        sorts[Favourite] = int(row.favourite);
        sorts[Tags] = cells[Tags].toLower();
        sorts[File] = file.toLower();
        // The line breaks keep the fields apart, so a search word cannot match the end of the
        // title joined to the start of the author.
        shownRow.search = QString::fromStdString(row.title + "\n" + row.author + "\n" +
                                                 row.path.filename().string() + "\n" +
                                                 row.mapTitles + "\n" + row.tags)
                              .toLower();
        shownRow.game = row.game ? int(indexOf(*row.game)) : -1;
        // The map count is tested first because a mod with no maps would otherwise pass as
        // finished, 0 being at least 0. A favourite with 2 sessions and 12 of 12 maps finished
        // gets 1 + 2 + 4 = 7.
        shownRow.marks = int(row.favourite) | (glance.sessions ? 2 : 0) |
                         (row.maps && glance.mapsFinished >= row.maps ? 4 : 0);
        // Heard by a screen reader by its title first.
        shownRow.said = cells[Title] +
                        (cells[Author].isEmpty() ? QString() : ", " + cells[Author]) +
                        (cells[Game].isEmpty() ? QString() : ", " + cells[Game]);
    }
    // Turning sorting on again sorts by the column and direction the header still holds, so the
    // user's order survives the new rows.
    view_->setSortingEnabled(false);
    model_->setRows(std::move(shownRows));
    view_->setSortingEnabled(true);
    // The reset left no current row; the first visible one is taken so that Enter and Play have a
    // target.
    if (filter_->rowCount() && !view_->currentIndex().isValid())
        view_->setCurrentIndex(filter_->index(0, 0));
    play_->setEnabled(filter_->rowCount() > 0);
    favourite_->setEnabled(filter_->rowCount() > 0);
}

// Index 0, every game, becomes -1 and switches the game test off; index 3 becomes 2, the third of
// AllGames.
void LibraryDialog::refilter() {
    filter_->setGame(game_->currentIndex() - 1);
    filter_->setOnly(favourites_->isChecked(), notPlayed_->isChecked(), finished_->isChecked());
    if (filter_->rowCount() && !view_->currentIndex().isValid())
        view_->setCurrentIndex(filter_->index(0, 0));
}

// Runs on the dialog's thread. The worker is given copies and pointers and touches no widget
// itself.
void LibraryDialog::startScan() {
    // A scan under way does not see a folder added since: another follows.
    if (scan_) {
        rescanWanted_ = true;
        return;
    }
    scan_ = std::make_unique<Scan>();
    progress_->setValue(0);
    // A maximum of 0 makes the bar show that it is busy without a measure, until the first report
    // brings the total.
    progress_->setMaximum(0);
    progressText_->setText(QStringLiteral("Looking for mods in the folders"));
    for (QWidget* shown : {static_cast<QWidget*>(progress_), static_cast<QWidget*>(progressText_),
                           static_cast<QWidget*>(cancel_)})
        shown->show();
    const fs::path prefix = host_.driveMap().prefix();
    // Lets a posted call find out that the dialog has gone before it runs.
    QPointer<LibraryDialog> self(this);
    // A plain pointer is enough, since scan_ is reset or destroyed only after the thread has been
    // joined.
    Scan* scan = scan_.get();
    scan->thread = std::thread([self, scan, prefix] {
        std::string failed;
        try {
            scanLibrary(
                prefix,
                [self](const LibraryScan& done) {
                    // Told a step at a time, not a file at a time.
                    if (done.done % 25 != 0 && done.done != done.total)
                        return;
                    // Widgets may be used only on their own thread, so the numbers are copied and
                    // posted there. Of 60 files, the reports at 25, 50 and 60 are passed on.
                    QMetaObject::invokeMethod(
                        self,
                        [self, done] {
                            if (!self)
                                return;
                            self->progress_->setMaximum(done.total);
                            self->progress_->setValue(done.done);
                            self->progressText_->setText(QStringLiteral("Reading %1 of %2 files")
                                                             .arg(QLocale().toString(done.done),
                                                                  QLocale().toString(done.total)));
                        },
                        Qt::QueuedConnection);
                },
                &scan->cancel);
        } catch (const platform::Failure& failure) {
            // An exception leaving the thread's function would end the program, so its text is
            // carried to the dialog instead.
            failed = failure.what();
        }
        // Posted last, whether the scan finished, was cancelled or failed, and so it arrives after
        // the progress reports posted before it.
        QMetaObject::invokeMethod(
            self,
            [self, failed] {
                if (!self)
                    return;
                // The scan is tidied away before the message is shown, so the dialog is usable
                // again by then.
                self->scanEnded();
                if (!failed.empty())
                    platform::showFailure(self, "The library's folders cannot be read: " + failed);
            },
            Qt::QueuedConnection);
    });
}

// The worker has nothing left to do once it has posted this call, so the join hardly waits. scan_
// has to be empty before startScan() below, which would otherwise only ask for another scan.
void LibraryDialog::scanEnded() {
    if (scan_) {
        scan_->thread.join();
        scan_.reset();
    }
    progress_->hide();
    progressText_->hide();
    cancel_->hide();
    showFolders();
    showRows();
    if (rescanWanted_) {
        // Cleared before the new scan starts, so that a folder added during that one can ask
        // again. Several folders added during one scan lead to a single further scan.
        rescanWanted_ = false;
        startScan();
    }
}

void LibraryDialog::chooseFolder() {
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Add Folder"));
    // The chooser gives an empty string when it is cancelled.
    if (!folder.isEmpty())
        addFolder(folder.toStdString());
}

// Does nothing while a scan runs, so the folders are not changed under the worker.
void LibraryDialog::removeFolder() {
    const QListWidgetItem* item = folders_->currentItem();
    if (!item || scan_)
        return;
    platform::guarded(this, [&] {
        // The path is copied out of the item before showFolders() clears the list and deletes the
        // item.
        removeLibraryFolder(host_.driveMap().prefix(),
                            item->data(Qt::UserRole).toString().toStdString());
        showFolders();
        showRows();
    });
}

const LibraryRow* LibraryDialog::currentRow() const {
    const QModelIndex index = view_->currentIndex();
    if (!index.isValid())
        return nullptr;
    const int at = filter_->mapToSource(index.siblingAtColumn(0)).data(RowIndexRole).toInt();
    return at >= 0 && size_t(at) < rows_.size() ? &rows_[size_t(at)] : nullptr;
}

// Reached by the Play button, a double click and Enter. Both refusals are thrown as Failures, so
// they take the same way out as a failure from the host.
void LibraryDialog::playCurrent() {
    const LibraryRow* row = currentRow();
    if (!row)
        return;
    platform::guarded(this, [&] {
        const std::string name = platform::shownInLine(row->path.filename().string());
        if (!row->game)
            throw platform::Failure("Which game " + name +
                                    " is for is not told by its maps: add it to a game's Files "
                                    "in its Extras.");
        // Asked of the host afresh for each file the row would load, not taken from the mark made
        // when the rows were read. One file that others can change stops the whole mod.
        for (const fs::path& file : filesOfRow(*row))
            if (const auto hold = host_.othersCanChange(file))
                throw platform::Failure("Bolt Rig does not play " +
                                        platform::shownInLine(file.string()) +
                                        ": another user could change it. " + hold->why);
        // Sent only when the game is known and each file has passed.
        emit playRequested(*row->game, filesOfRow(*row));
    });
}

void LibraryDialog::toggleFavourite() {
    const LibraryRow* row = currentRow();
    if (!row)
        return;
    platform::guarded(this, [&] {
        setFavourite(host_.driveMap().prefix(), row->path, !row->favourite);
        // Copied because showRows() replaces rows_ and leaves row pointing at nothing.
        const fs::path path = row->path;
        showRows();
        // The mod is found again by its path, as its line may have moved if the table is sorted by
        // Favourite. If the favourites box now hides it, the row chosen by showRows() stays
        // current.
        for (int i = 0; i < filter_->rowCount(); ++i)
            if (const LibraryRow* shownRow =
                    &rows_[size_t(filter_->index(i, 0).data(RowIndexRole).toInt())];
                shownRow->path == path)
                view_->setCurrentIndex(filter_->index(i, 0));
    });
}

// Sees the keys of the list and the search box before they do; returning true keeps a key from
// them.
bool LibraryDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter plays; the arrows move in the list while the search box has
        // the keyboard.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            playCurrent();
            return true;
        }
        if (watched == search_ && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up)) {
            // The event passes through this filter again with the list as the watched object,
            // fails the test above and so reaches the list. The search box keeps the keyboard, and
            // typing can go on.
            QCoreApplication::sendEvent(view_, event);
            return true;
        }
    }
    return platform::Form::eventFilter(watched, event);
}
