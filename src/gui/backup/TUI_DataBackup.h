#pragma once
// The window "数据备份": calculation, backup type, target folder and the progress of a backup.

#include "core/backup/BackupDialogController.h"
#include "gui/backup/QueuedNotifyTarget.h"

#include <QDialog>
#include <functional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QMovie;
class QProgressBar;
class QPushButton;

namespace gui {

class TUI_DataBackup : public QDialog {
    Q_OBJECT
public:
    TUI_DataBackup(core::TIMRoot& root, QWidget* owner);
    ~TUI_DataBackup() override;

    core::BackupDialogController& Controller() { return controller_; }
    // The folder picker ("" when cancelled); replaceable in tests.
    std::function<QString(const QString& start)> chooseFolder;

    QPushButton* StartButton() const { return start_; }
    QPushButton* CalculateButton() const { return calculate_; }
    QPushButton* BrowseButton() const { return browse_; }
    QButtonGroup* Types() const { return types_; }
    QLabel* SizeLabel() const { return size_; }
    QLabel* StatusLabel() const { return status_; }
    QLabel* FreeSpaceLabel() const { return free_; }
    QLineEdit* PathField() const { return path_; }
    QProgressBar* Progress() const { return progress_; }
    QLabel* BusyPicture() const { return busy_; }

    // Escape ends a dialog without a close event: it is refused the same way while an operation runs.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Show();
    void OnNotification(int id);

    core::TIMRoot& root_;
    QWidget* owner_;
    QueuedNotifyTarget target_;
    core::BackupDialogController controller_;
    QButtonGroup* types_;
    QPushButton* calculate_;
    QPushButton* browse_;
    QPushButton* start_;
    QLabel* size_;
    QLabel* free_;
    QLineEdit* path_;
    QLabel* busy_;
    QLabel* status_;
    QProgressBar* progress_;
    QMovie* movie_ = nullptr;
    bool closed_ = false;
};

// The size line's colour (the texts' B5B500 in blue, green, red order) and the busy picture.
QString SizeLineStyle(bool coloured);
void ShowBusyPicture(QLabel* label, QMovie*& movie, bool on);

} // namespace gui
