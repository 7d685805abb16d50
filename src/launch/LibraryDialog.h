#pragma once

#include "kept/Library.h"
#include "platform/widgets/Form.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTreeView;

namespace platform {
class Host;
}

// The library's rows as the view shows them, each made once as they are
// read (no item a cell).
class LibraryModel : public QAbstractTableModel {
public:
    struct Shown;
    explicit LibraryModel(QObject* parent);
    ~LibraryModel() override;
    void setRows(std::vector<Shown> rows);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<Shown> rows_;
};

// The rows the library shows: those whose title, author, file name, map
// titles or tags hold every word searched for, of the game picked, and,
// where asked, only favourites, only mods not played or only finished ones.
class LibraryFilter : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setSearch(const QString& text);
    void setGame(int game); // an index into AllGames; -1: any
    void setOnly(bool favourites, bool notPlayed, bool finished);

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;

private:
    QStringList words_;
    int game_ = -1;
    bool favourites_ = false, notPlayed_ = false, finished_ = false;
};

// The player's collection, mnuLibrary: the folders they added, and a row
// for every mod under them, searched as they type, sorted by any column,
// filtered by game and marks; Enter or a double-click plays the mod (the
// game's launch dialog opens with its files as Files). Folders are read off
// the GUI thread, with a progress bar and Cancel. Modeless.
class LibraryDialog : public platform::Form {
    Q_OBJECT
public:
    LibraryDialog(AppState& state, platform::Host& host);
    ~LibraryDialog() override;

    // Reads the rows the library has and scans its folders again.
    void load();
    // Adds a folder and scans.
    void addFolder(const std::filesystem::path& folder);
    // Whether a scan is running.
    bool scanning() const { return scan_ != nullptr; }

    QTreeView* rows() const { return view_; }

signals:
    // The player asked to play a mod: its files, in load order, for game.
    void playRequested(GameId game, const std::vector<std::filesystem::path>& files);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRows();
    void offerFilesFolders();
    void showFolders();
    void startScan();
    void scanEnded();
    void chooseFolder();
    void removeFolder();
    void playCurrent();
    void toggleFavourite();
    void refilter();
    // The row under the view's current index, or null.
    const LibraryRow* currentRow() const;

    AppState& state_;
    platform::Host& host_;
    std::vector<LibraryRow> rows_;
    QLineEdit* search_;
    QComboBox* game_;
    QCheckBox* favourites_;
    QCheckBox* notPlayed_;
    QCheckBox* finished_;
    QTreeView* view_;
    LibraryModel* model_;
    LibraryFilter* filter_;
    QListWidget* folders_;
    QPushButton* addFolder_;
    QPushButton* removeFolder_;
    QPushButton* play_;
    QPushButton* favourite_;
    QPushButton* close_;
    QProgressBar* progress_;
    QLabel* progressText_;
    QPushButton* cancel_;

    struct Scan;
    std::unique_ptr<Scan> scan_;
    bool rescanWanted_ = false; // a folder was added while a scan ran
};
