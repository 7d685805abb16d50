#include "launch/ExtrasDialog.h"

#include "launch/ExtraFilesBrowser.h"
#include "launch/ExtrasFile.h"
#include "launch/LaunchForms.h"
#include "launch/OptionTables.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/widgets/FailureMessage.h"
#include "platform/widgets/Look.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A list box of fixed entries; the rows that later versions fill are shown
// with their first entry and cannot be changed yet.
QComboBox* choiceBox(const QString& name, const QStringList& entries, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(entries);
    box->setEnabled(false);
    box->setMinimumContentsLength(20);
    return box;
}

} // namespace

QString extrasFileText(const std::string& dosPath, bool gone) {
    const QString path = QString::fromStdString(dosPath);
    return gone ? path + QStringLiteral(" (gone)") : path;
}

ExtrasDialog::ExtrasDialog(GameId game, AppState& state, platform::Host& host, LaunchForms& forms)
    : game_(game), state_(state), host_(host), forms_(forms) {
    const GameRow& table = gameRow(game);
    setObjectName(QStringLiteral("mnuExtras"));
    setWindowTitle(QString::fromLatin1(table.name) + QStringLiteral(" Extras"));

    files_ = new QListWidget(this);
    files_->setObjectName(QStringLiteral("lstFiles"));
    files_->setMinimumWidth(files_->fontMetrics().averageCharWidth() * 44);
    files_->setMinimumHeight(files_->fontMetrics().height() * 7);
    add_ = platform::captionButton(QStringLiteral("Add..."), QStringLiteral("cmdAdd"), this);
    up_ = platform::captionButton(QStringLiteral("Up"), QStringLiteral("cmdUp"), this);
    down_ = platform::captionButton(QStringLiteral("Down"), QStringLiteral("cmdDown"), this);
    remove_ = platform::captionButton(QStringLiteral("Remove"), QStringLiteral("cmdRemove"), this);
    goBack_ =
        platform::captionButton(QStringLiteral("Go Back"), QStringLiteral("cmdExtrasBack"), this);

    QWidget* savedGame = choiceBox(QStringLiteral("cboSavedGame"), {"None"}, this);
    QWidget* demo =
        choiceBox(QStringLiteral("cboDemo"), {"None", "Record", "Play Back", "Time It"}, this);
    auto* demoName = choiceBox(QStringLiteral("cboDemoName"), {}, this);
    demoName->setEditable(true);
    QStringList netGames{"Cooperative", "Deathmatch"};
    if (game == GameId::Doom || game == GameId::Doom2)
        netGames << "Deathmatch 2.0";
    QWidget* netGame = choiceBox(QStringLiteral("cboNetGame"), netGames, this);
    QWidget* timeLimit = choiceBox(QStringLiteral("cboTimeLimit"),
                                   {"None", "5 Minutes", "10 Minutes", "20 Minutes"}, this);
    QWidget* players = choiceBox(QStringLiteral("cboPlayers"), {"2", "3", "4"}, this);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {add_, up_, down_, remove_})
        buttons->addWidget(button);
    buttons->addStretch(1);
    auto* filesRow = new QHBoxLayout;
    filesRow->addWidget(files_, 1);
    filesRow->addLayout(buttons);

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(10);
    grid->setHorizontalSpacing(14);
    std::vector<std::pair<const char*, QWidget*>> rows = {
        {"Files", files_},       {"Saved Game", savedGame}, {"Demo", demo},
        {"Demo Name", demoName}, {"Network Game", netGame}, {"Time Limit", timeLimit},
        {"Players", players}};
    if (game == GameId::Hexen)
        rows.emplace_back(
            "Class", choiceBox(QStringLiteral("cboClass"), {"Fighter", "Cleric", "Mage"}, this));
    int row = 0;
    for (const auto& [caption, control] : rows) {
        grid->addWidget(platform::rowLabel(QString::fromLatin1(caption), control, this), row, 0,
                        Qt::AlignTop);
        if (control == files_)
            grid->addLayout(filesRow, row, 1);
        else
            grid->addWidget(control, row, 1, Qt::AlignLeft);
        ++row;
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(14);
    layout->addLayout(grid);
    layout->addWidget(goBack_, 0, Qt::AlignRight);

    QWidget* order[] = {files_, add_, up_, down_, remove_, goBack_};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    files_->setFocus();

    connect(add_, &QPushButton::clicked, this, [this] {
        platform::guarded(this, [this] {
            ExtraFilesBrowser& browser = forms_.extraFiles().load();
            browser.chooseFor([this](const std::string& path) { addFile(path); });
            forms_.extraFiles().show();
        });
    });
    connect(up_, &QPushButton::clicked, this, [this] { move(-1); });
    connect(down_, &QPushButton::clicked, this, [this] { move(+1); });
    connect(remove_, &QPushButton::clicked, this, &ExtrasDialog::remove);
    connect(goBack_, &QPushButton::clicked, this, &ExtrasDialog::hide);
    // In the list, as in a file manager: Delete removes, Ctrl+Up and
    // Ctrl+Down move the current file.
    auto* del =
        new QShortcut(QKeySequence(Qt::Key_Delete), files_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(del, &QShortcut::activated, this, &ExtrasDialog::remove);
    auto* earlier = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up), files_, nullptr, nullptr,
                                  Qt::WidgetShortcut);
    connect(earlier, &QShortcut::activated, this, [this] { move(-1); });
    auto* later = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down), files_, nullptr, nullptr,
                                Qt::WidgetShortcut);
    connect(later, &QShortcut::activated, this, [this] { move(+1); });
    fixSize();
}

void ExtrasDialog::load() {
    showFiles(0);
}

void ExtrasDialog::showFiles(int current) {
    files_->clear();
    for (const std::string& file : state_.extrasOf(game_).Files) {
        auto* item = new QListWidgetItem(extrasFileText(file, !host_.isFile(file)), files_);
        item->setData(Qt::UserRole, QString::fromStdString(file));
    }
    if (files_->count())
        files_->setCurrentRow(std::clamp(current, 0, files_->count() - 1));
    const bool any = files_->count() > 0;
    up_->setEnabled(any);
    down_->setEnabled(any);
    remove_->setEnabled(any);
}

void ExtrasDialog::addFile(const std::string& dosPath) {
    std::vector<std::string>& files = state_.extrasOf(game_).Files;
    const auto it = std::find(files.begin(), files.end(), dosPath);
    if (it != files.end()) {
        showFiles(int(it - files.begin()));
        return;
    }
    files.push_back(dosPath);
    changed(int(files.size()) - 1);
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

void ExtrasDialog::changed(int current) {
    showFiles(current);
    files_->setFocus();
    forms_.showExtrasInForce(game_);
    platform::guarded(this, [this] { writeExtras(game_, state_, host_); });
}
