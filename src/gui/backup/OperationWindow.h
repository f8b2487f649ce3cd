#pragma once
// What the backup and restore windows share: the calculate button with its size line, the folder row,
// the busy picture, status line, progress bar and start button, the manager's notifications queued
// from the worker, closing refused while an operation runs, and the owner window disabled while one
// is shown. Each window builds its own part of the form between the shared rows.

#include "gui/backup/QueuedNotifyTarget.h"

#include <QDialog>
#include <functional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QMovie;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace core {
class OperationDialogController;
}

namespace gui {

class OperationWindow : public QDialog {
    Q_OBJECT
public:
    ~OperationWindow() override;

    // The folder picker ("" when cancelled); replaceable in tests.
    std::function<QString(const QString& start)> chooseFolder;

    QPushButton* StartButton() const { return start_; }
    QPushButton* CalculateButton() const { return calculate_; }
    QPushButton* BrowseButton() const { return browse_; }
    QLabel* SizeLabel() const { return size_; }
    QLabel* StatusLabel() const { return status_; }
    QLineEdit* PathField() const { return path_; }
    QProgressBar* Progress() const { return progress_; }
    QLabel* BusyPicture() const { return busy_; }

    // Escape ends a dialog without a close event: it is refused the same way while an operation runs.
    void reject() override;

protected:
    // `name` is the window's object name, `title` its title.
    OperationWindow(QWidget* owner, const char* name, const char* title);

    // The derived window's controller.
    virtual core::OperationDialogController& Operation() = 0;
    // Shows the window's own part of the controller's view, after the shared part.
    virtual void ShowOwnPart() = 0;

    // The form's rows, added from top to bottom in the window's order.
    void AddLine(const char* text);
    void AddNotice(const char* text);
    // Radio buttons named `namePrefix` and their index, one a row.
    QButtonGroup* AddChoices(const char* const* texts, int count, const char* namePrefix);
    void AddCalculateRow();
    void AddPathRow();
    void AddWidget(QWidget* widget);
    // The busy, status and progress rows with the start button; then the window takes its fixed size
    // (at least `minimumWidth` wide) and disables its owner.
    void FinishForm(const char* startText, int minimumWidth);

    // The controller's view on the widgets.
    void Show();
    // Checks the choice `chosen` of the group; the choices follow the other controls' enabling.
    void ShowChoices(QButtonGroup* choices, int chosen);

    QueuedNotifyTarget& Target() { return target_; }

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void OnNotification(int id);

    QWidget* owner_;
    QueuedNotifyTarget target_;
    QVBoxLayout* form_;
    QPushButton* calculate_ = nullptr;
    QPushButton* browse_ = nullptr;
    QPushButton* start_ = nullptr;
    QLabel* size_ = nullptr;
    QLineEdit* path_ = nullptr;
    QLabel* busy_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QMovie* movie_ = nullptr;
    bool closed_ = false;
};

// The size line's colour (the texts' B5B500 in blue, green, red order) and the busy picture.
QString SizeLineStyle(bool coloured);
void ShowBusyPicture(QLabel* label, QMovie*& movie, bool on);

} // namespace gui
