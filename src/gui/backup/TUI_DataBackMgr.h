#pragma once
// The page "数据备份/还原": the backup and restore histories and the buttons of the two windows.

#include "core/backup/BackupLogPage.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace gui {

class TUI_DataBackMgr : public QWidget {
    Q_OBJECT
public:
    explicit TUI_DataBackMgr(core::TIMRoot& root, QWidget* parent = nullptr);

    QTreeWidget* BackupList() const { return backupList_; }
    QTreeWidget* RestoreList() const { return restoreList_; }
    QLabel* CountLabel() const { return count_; }

    // Message 2037 (posted when a backup or restore ended): the lists again.
    Q_INVOKABLE void HandleMessage(int message);
    void Reload();

protected:
    void showEvent(QShowEvent* event) override;

private:
    core::BackupLogPage page_;
    QTabWidget* tabs_;
    QTreeWidget* backupList_;
    QTreeWidget* restoreList_;
    QLabel* count_;
    QPushButton* backup_;
    QPushButton* restore_;
};

} // namespace gui
