#pragma once
// The notice "提示" with the built-in super administrator account; saves it on the desktop when closed.

#include <QDialog>

namespace core {
class TIMRoot;
}

namespace gui {

class TUI_AccountView : public QDialog {
    Q_OBJECT
public:
    TUI_AccountView(core::TIMRoot& root, QWidget* owner);

    // The desktop folder of the current user (XDG), with a trailing '/'; "" when unknown.
    static QString DesktopFolder();

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void Finish();

    core::TIMRoot& root_;
    QWidget* owner_;
    bool finished_ = false;
};

} // namespace gui
