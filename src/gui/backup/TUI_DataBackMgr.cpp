/*
 * Shows the backup and restore histories held by a BackupLogPage in two tabbed lists with a count
 * line, and opens the backup and restore windows through that page. The lists are rebuilt from the
 * page on every show and whenever the message posted at the end of an operation arrives. Reload
 * always refreshes the page before it reads the rows and the count.
 */
#include "gui/backup/TUI_DataBackMgr.h"

#include "core/app/RootUi.h"
#include "core/backup/BackupPageTexts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace gui {

namespace t = core::backup_page_texts;

namespace {

// Three columns whose captions and widths come from the page texts. Root decoration is off because
// the rows have no children.
QTreeWidget* MakeList(const char* const (&columns)[3], QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setColumnCount(3);
    list->setHeaderLabels(
        {QString::fromUtf8(columns[0]), QString::fromUtf8(columns[1]), QString::fromUtf8(columns[2])});
    for (int i = 0; i < 3; ++i)
        list->setColumnWidth(i, t::kColumnWidths[i]);
    return list;
}

void Fill(QTreeWidget* list, const std::vector<core::BackupLogRow>& rows) {
    // Clearing deletes the previous items. Each new item is owned by the list, one per log row in
    // the page's order, with time, type and size columns.
    list->clear();
    for (const core::BackupLogRow& row : rows)
        new QTreeWidgetItem(list, {QString::fromStdString(row.time), QString::fromStdString(row.type),
                                   QString::fromStdString(row.size)});
}

} // namespace

TUI_DataBackMgr::TUI_DataBackMgr(core::TIMRoot& root, QWidget* parent) : QWidget(parent), page_(root) {
    setObjectName("TUI_DataBackMgr");
    auto* layout = new QVBoxLayout(this);
    auto* header = new QLabel(QString::fromUtf8(t::kPageHeader), this);
    header->setObjectName("lblHeader");
    layout->addWidget(header);
    tabs_ = new QTabWidget(this);
    backupList_ = MakeList(t::kBackupColumns, tabs_);
    backupList_->setObjectName("lvBackup");
    restoreList_ = MakeList(t::kRestoreColumns, tabs_);
    restoreList_->setObjectName("lvRestore");
    tabs_->addTab(backupList_, QString::fromUtf8(t::kBackupTab));
    tabs_->addTab(restoreList_, QString::fromUtf8(t::kRestoreTab));
    layout->addWidget(tabs_, 1);
    auto* bottom = new QHBoxLayout();
    count_ = new QLabel(this);
    count_->setObjectName("lblCount");
    bottom->addWidget(count_, 1);
    backup_ = new QPushButton(QString::fromUtf8(t::kBackupButton), this);
    backup_->setObjectName("btnBackup");
    restore_ = new QPushButton(QString::fromUtf8(t::kRestoreButton), this);
    restore_->setObjectName("btnRestore");
    bottom->addWidget(backup_);
    bottom->addWidget(restore_);
    layout->addLayout(bottom);
    connect(backup_, &QPushButton::clicked, this, [this] { page_.OpenBackupWindow(); });
    connect(restore_, &QPushButton::clicked, this, [this] { page_.OpenRestoreWindow(); });
}

void TUI_DataBackMgr::HandleMessage(int message) {
    // Every other message is ignored.
    if (message == core::MSG_SHOW_MAIN_PANEL)
        Reload();
}

void TUI_DataBackMgr::Reload() {
    page_.Reload();
    Fill(backupList_, page_.BackupRows());
    Fill(restoreList_, page_.RestoreRows());
    count_->setText(QString::fromStdString(page_.CountLine()));
}

// Reloads on every show, not only the first, so a page that was hidden while a backup ended still
// shows the new history.
void TUI_DataBackMgr::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Reload();
}

} // namespace gui
