/*
 * Builds the SMS binding dialog and keeps it in step with an SmsSetupController, which holds the
 * state. Edits, clicks and links go to the controller, and ShowView copies the controller's View
 * back into the widgets. The controller can also ask for a redraw through its changed callback.
 * While showing_ is set, the dialog itself is filling the fields or the controller is being shown,
 * and the edit handler ignores input during that time.
 */
#include "gui/integrations/TUI_SMSSetup.h"

#include "core/app/TIMRoot.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QUrl>
#include <QVBoxLayout>

namespace gui {
namespace {

QString Text(const char* text) {
    return QString::fromUtf8(text);
}

// Returns whatever Qt reports for opening the URL; the controller receives this function as its
// way to reach the desktop browser.
bool OpenInBrowser(const std::string& url) {
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

} // namespace

// services_ and sms_ are declared before controller_, so both exist by the time the controller is
// given references to them.
TUI_SMSSetup::TUI_SMSSetup(core::TIMRoot& root, QWidget* parent)
    : QDialog(parent), sms_(root.Db()),
      controller_(sms_, root.GetPrompter(), services_.control, OpenInBrowser) {
    EnsureMessagePump();
    setObjectName("TUI_SMSSetup");
    setWindowTitle(Text(core::sms_texts::kCaption));
    // Removes the context-help button from the title bar.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Text(core::sms_texts::kHeader), this));
    auto* grid = new QGridLayout();
    user_ = new QLineEdit(this);
    user_->setObjectName("edtUserName");
    password_ = new QLineEdit(this);
    password_->setObjectName("edtPassword");
    password_->setEchoMode(QLineEdit::Password);
    grid->addWidget(new QLabel(Text(core::sms_texts::kUserNameLabel), this), 0, 0);
    grid->addWidget(user_, 0, 1);
    // The links sit in a third column beside the two fields.
    grid->addWidget(Link(core::sms_texts::kRegister, "lnkRegister"), 0, 2);
    grid->addWidget(new QLabel(Text(core::sms_texts::kPasswordLabel), this), 1, 0);
    grid->addWidget(password_, 1, 1);
    grid->addWidget(Link(core::sms_texts::kForget, "lnkForget"), 1, 2);
    layout->addLayout(grid);
    message_ = new QLabel(this);
    message_->setObjectName("lblMessage");
    layout->addWidget(message_);
    auto* buttons = new QHBoxLayout();
    bind_ = new QPushButton(Text(core::sms_texts::kBind), this);
    bind_->setObjectName("btnBind");
    unbind_ = new QPushButton(Text(core::sms_texts::kUnbind), this);
    unbind_->setObjectName("btnUnbind");
    buttons->addWidget(bind_);
    buttons->addWidget(unbind_);
    buttons->addStretch(1);
    buttons->addWidget(Link(core::sms_texts::kQuery, "lnkQuery"));
    buttons->addWidget(Link(core::sms_texts::kWhat, "lnkWhat"));
    layout->addLayout(buttons);

    // Every user edit sends both field texts to the controller and clears the old message.
    auto edited = [this] {
        if (showing_)
            return;
        controller_.FieldChanged(user_->text().toStdString(), password_->text().toStdString());
        message_->clear();
    };
    connect(user_, &QLineEdit::textEdited, this, edited);
    connect(password_, &QLineEdit::textEdited, this, edited);
    // Lets eventFilter handle Return in the two fields.
    user_->installEventFilter(this);
    password_->installEventFilter(this);
    connect(bind_, &QPushButton::clicked, this, [this] {
        controller_.Bind(user_->text().toStdString(), password_->text().toStdString());
        ShowView();
    });
    connect(unbind_, &QPushButton::clicked, this, [this] {
        controller_.Unbind();
        ShowView();
    });
    // repaint() paints at once instead of queueing an update.
    controller_.changed = [this] {
        ShowView();
        repaint();
    };
}

// Open does not show the dialog; the caller does that.
TUI_SMSSetup* TUI_SMSSetup::Open(core::TIMRoot& root, QWidget* owner) {
    auto* dialog = new TUI_SMSSetup(root, owner);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The main window takes no input while the dialog is open.
    dialog->setWindowModality(Qt::WindowModal);
    return dialog;
}

QLabel* TUI_SMSSetup::Link(const char* text, const char* name) {
    // The text is HTML-escaped so it appears literally inside the anchor, and href "#" leads
    // nowhere itself. The object name decides the action.
    auto* link = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(Text(text).toHtmlEscaped()), this);
    link->setObjectName(name);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The lambda holds its own copy of the name. Any name other than the first three, such as
    // "lnkWhat", opens the help.
    std::string which = name;
    connect(link, &QLabel::linkActivated, this, [this, which] {
        if (which == "lnkRegister")
            controller_.OpenRegister();
        else if (which == "lnkForget")
            controller_.OpenForgetPassword();
        else if (which == "lnkQuery")
            controller_.QueryAccount();
        else
            controller_.OpenHelp();
    });
    return link;
}

void TUI_SMSSetup::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Coming back from the taskbar keeps what was typed.
    if (event->spontaneous())
        return;
    // Centres the dialog over a visible parent. For example, a parent centre at (500,400) and a
    // dialog rect centre at (150,100) move the dialog to (350,300).
    if (parentWidget() && !parentWidget()->isHidden())
        move(parentWidget()->geometry().center() - rect().center());
    showing_ = true;
    controller_.Show();
    showing_ = false;
}

void TUI_SMSSetup::reject() {
    const core::SmsSetupView& v = controller_.View();
    // closed lets ShowView's own close() through even while Bind is disabled, since QDialog routes
    // a close to reject().
    if (v.bindEnabled || v.closed)
        QDialog::reject();
}

bool TUI_SMSSetup::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Return only moves the focus, from the user name to the password and then to Bind,
        // without clicking. The key is consumed so the dialog's default-button handling never sees
        // it.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == user_)
                password_->setFocus();
            else if (watched == password_)
                bind_->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TUI_SMSSetup::ShowView() {
    const core::SmsSetupView& v = controller_.View();
    showing_ = true;
    // A field is rewritten only when its text differs, so text the user is typing and its cursor
    // position stay untouched.
    if (user_->text().toStdString() != v.userName)
        user_->setText(QString::fromStdString(v.userName));
    if (password_->text().toStdString() != v.password)
        password_->setText(QString::fromStdString(v.password));
    showing_ = false;
    message_->setText(QString::fromStdString(v.message));
    message_->setStyleSheet(v.messageRed ? "color: red;" : "color: green;");
    bind_->setEnabled(v.bindEnabled);
    if (v.focus == core::SmsSetupView::Focus::UserName)
        user_->setFocus();
    else if (v.focus == core::SmsSetupView::Focus::Password)
        password_->setFocus();
    // close() goes through reject(), which lets it pass because closed is set.
    if (v.closed)
        close();
}

} // namespace gui
