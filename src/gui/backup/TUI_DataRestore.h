#pragma once
// The window "数据还原": copy type, backup folder, calculation and the progress of a restore.

#include "core/backup/RestoreDialogController.h"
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

class TUI_DataRestore : public QDialog {
    Q_OBJECT
public:
    TUI_DataRestore(core::TIMRoot& root, QWidget* owner);
    ~TUI_DataRestore() override;

    core::RestoreDialogController& Controller() { return controller_; }
    // The folder picker ("" when cancelled); replaceable in tests.
    std::function<QString(const QString& start)> chooseFolder;

    QPushButton* StartButton() const { return start_; }
    QPushButton* CalculateButton() const { return calculate_; }
    QPushButton* BrowseButton() const { return browse_; }
    QButtonGroup* CopyTypes() const { return copyTypes_; }
    QLabel* SizeLabel() const { return size_; }
    QLabel* StatusLabel() const { return status_; }
    QLineEdit* PathField() const { return path_; }
    QProgressBar* Progress() const { return progress_; }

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
    core::RestoreDialogController controller_;
    QButtonGroup* copyTypes_;
    QPushButton* calculate_;
    QPushButton* browse_;
    QPushButton* start_;
    QLabel* size_;
    QLineEdit* path_;
    QLabel* busy_;
    QLabel* status_;
    QProgressBar* progress_;
    QMovie* movie_ = nullptr;
    bool closed_ = false;
};

} // namespace gui
