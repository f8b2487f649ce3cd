/*
 * Builds the four-step video conference wizard (server, interface, account, summary) on a stacked
 * widget and leaves the flow to a V2OperController. Buttons and edits pass all six field texts to
 * the controller as one TV2ConfigInfo. ShowView copies the controller's View back: texts, step,
 * summary lines, message, button captions, visibility, enabled and read-only states, and focus.
 * The controller uses CheckInterfaceWhilePainting for its interface check and calls changed to
 * redraw. showing_ keeps the edit handlers quiet while the dialog fills the fields itself.
 */
#include "gui/integrations/TUI_V2Oper.h"

#include "core/app/TIMRoot.h"
#include "core/integrations/WebLinks.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <future>

namespace gui {
namespace {

QString Text(const char* text) {
    return QString::fromUtf8(text);
}

// The interface check runs beside the user-interface thread, which keeps painting meanwhile.
bool CheckInterfaceWhilePainting(const std::string& address, const std::string& port) {
    // std::launch::async forces a separate thread, and the lambda holds its own copies of address
    // and port. The loop waits up to 20 ms per turn and handles pending events in between. User
    // input is processed during the wait too, so ShowView's enabled and read-only states are what
    // hold it back.
    auto result =
        std::async(std::launch::async, [address, port] { return core::CheckV2Interface(address, port); });
    while (result.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return result.get();
}

// A grey explanatory line placed under a form.
QLabel* Note(const char* text, QWidget* parent) {
    auto* label = new QLabel(Text(text), parent);
    label->setStyleSheet("color: gray;");
    return label;
}

} // namespace

TUI_V2Oper::TUI_V2Oper(core::TIMRoot& root, QWidget* parent)
    : QDialog(parent), controller_(root.GetPrompter(), services_.control, CheckInterfaceWhilePainting) {
    EnsureMessagePump();
    setObjectName("TUI_V2Oper");
    setWindowTitle(Text(core::v2_texts::kCaption));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    auto* header = new QHBoxLayout();
    header->addWidget(new QLabel(Text(core::v2_texts::kHeader), this));
    auto* help =
        new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(Text(core::v2_texts::kHelpLink)), this);
    help->setObjectName("lnkHelp");
    // The help link opens the video conference help topic directly, without the controller.
    connect(help, &QLabel::linkActivated, this, [] { core::OpenHelpLink(core::kHelpVideoConference); });
    header->addWidget(help);
    header->addStretch(1);
    layout->addLayout(header);

    // The pages are added in the order server, interface, account, summary, so stack indices 0 to
    // 3 match the controller's v.step.
    steps_ = new QStackedWidget(this);
    auto* server = new QWidget(steps_);
    auto* serverForm = new QFormLayout(server);
    serverIp_ = AddField(server, "edtServerIP");
    serverPort_ = AddField(server, "edtServerPort");
    serverForm->addRow(Text(core::v2_texts::kServerLabel), serverIp_);
    serverForm->addRow(Text(core::v2_texts::kPortLabel), serverPort_);
    serverForm->addRow(Note(core::v2_texts::kServerNote, server));

    auto* api = new QWidget(steps_);
    auto* apiForm = new QFormLayout(api);
    apiIp_ = AddField(api, "edtAPIIP");
    apiPort_ = AddField(api, "edtAPIPort");
    apiForm->addRow(Text(core::v2_texts::kApiLabel), apiIp_);
    apiForm->addRow(Text(core::v2_texts::kPortLabel), apiPort_);
    apiForm->addRow(Note(core::v2_texts::kApiNote, api));
    // The interface page carries two notes, the account page none.
    apiForm->addRow(Note(core::v2_texts::kApiHint, api));

    auto* account = new QWidget(steps_);
    auto* accountForm = new QFormLayout(account);
    user_ = AddField(account, "edtUser");
    password_ = AddField(account, "edtPassword", true);
    accountForm->addRow(Text(core::v2_texts::kUserLabel), user_);
    accountForm->addRow(Text(core::v2_texts::kPasswordLabel), password_);

    auto* summary = new QWidget(steps_);
    auto* summaryLayout = new QVBoxLayout(summary);
    summaryLayout->addWidget(new QLabel(Text(core::v2_texts::kSuccess), summary));
    summaryServer_ = new QLabel(summary);
    summaryServer_->setObjectName("lblServer");
    summaryInterface_ = new QLabel(summary);
    summaryInterface_->setObjectName("lblInterface");
    summaryUser_ = new QLabel(summary);
    summaryUser_->setObjectName("lblUser");
    summaryLayout->addWidget(summaryServer_);
    summaryLayout->addWidget(summaryInterface_);
    summaryLayout->addWidget(summaryUser_);
    auto* remove =
        new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(Text(core::v2_texts::kRemoveLink)), summary);
    remove->setObjectName("lnkRemove");
    // Removing the configuration goes through the controller, and the page is redrawn at once from
    // its view.
    connect(remove, &QLabel::linkActivated, this, [this] {
        controller_.RemoveConfig();
        ShowView();
    });
    summaryLayout->addWidget(remove);
    for (QWidget* page : {server, api, account, summary})
        steps_->addWidget(page);
    layout->addWidget(steps_);

    message_ = new QLabel(this);
    message_->setObjectName("lblMessage");
    layout->addWidget(message_);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    previous_ = new QPushButton(Text(core::v2_texts::kPrevious), this);
    previous_->setObjectName("btnPrevious");
    next_ = new QPushButton(Text(core::v2_texts::kNext), this);
    next_->setObjectName("btnNext");
    close_ = new QPushButton(Text(core::v2_texts::kClose), this);
    close_->setObjectName("btnClose");
    buttons->addWidget(previous_);
    buttons->addWidget(next_);
    buttons->addWidget(close_);
    layout->addLayout(buttons);

    // Previous first hands over the current texts, so typing on this page is kept when going back.
    // Next receives them as its argument instead.
    connect(previous_, &QPushButton::clicked, this, [this] {
        controller_.FieldsChanged(Fields());
        controller_.Previous();
        ShowView();
    });
    connect(next_, &QPushButton::clicked, this, [this] {
        controller_.Next(Fields());
        ShowView();
    });
    // Close only informs the controller. The window closes when the view reports closed.
    connect(close_, &QPushButton::clicked, this, [this] { controller_.Close(); });
    controller_.changed = [this] {
        ShowView();
        repaint();
    };
}

TUI_V2Oper* TUI_V2Oper::Open(core::TIMRoot& root, QWidget* owner) {
    auto* dialog = new TUI_V2Oper(root, owner);
    // The dialog deletes itself on close, so the caller does not own the returned pointer.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The main window takes no input while the wizard is open.
    dialog->setWindowModality(Qt::WindowModal);
    return dialog;
}

// Each field gets the same handler, which sends all six texts together rather than the one edited
// field.
QLineEdit* TUI_V2Oper::AddField(QWidget* page, const char* name, bool masked) {
    auto* field = new QLineEdit(page);
    field->setObjectName(name);
    if (masked)
        field->setEchoMode(QLineEdit::Password);
    connect(field, &QLineEdit::textEdited, this, [this] {
        if (showing_)
            return;
        controller_.FieldsChanged(Fields());
        message_->clear();
    });
    return field;
}

QLineEdit* TUI_V2Oper::Field(const char* name) const {
    // Looks up by object name, such as "edtServerIP", among all descendants; an unknown name gives
    // nullptr.
    return findChild<QLineEdit*>(name);
}

int TUI_V2Oper::Step() const {
    // 0 is the server page and 3 the summary page.
    return steps_->currentIndex();
}

core::TV2ConfigInfo TUI_V2Oper::Fields() const {
    // Positional initialisation, so the order here must follow TV2ConfigInfo's members: server
    // address and port, interface address and port, user and password.
    return {serverIp_->text().toStdString(), serverPort_->text().toStdString(),
            apiIp_->text().toStdString(),    apiPort_->text().toStdString(),
            user_->text().toStdString(),     password_->text().toStdString()};
}

void TUI_V2Oper::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Coming back from the taskbar keeps the step and what was typed.
    if (event->spontaneous())
        return;
    if (parentWidget() && !parentWidget()->isHidden())
        move(parentWidget()->geometry().center() - rect().center());
    // Only a show made by the program reaches the controller; the step and texts come back through
    // the view.
    controller_.Open();
}

void TUI_V2Oper::reject() {
    const core::V2OperView& v = controller_.View();
    // closed lets ShowView's own close() through while the buttons are disabled, since QDialog
    // routes a close to reject().
    if (v.buttonsEnabled || v.closed)
        QDialog::reject();
}

void TUI_V2Oper::ShowView() {
    const core::V2OperView& v = controller_.View();
    showing_ = true;
    // Pairs each field with its value in the view. A field is rewritten only when its text
    // differs, so the cursor of a field being typed in stays put.
    const std::pair<QLineEdit*, const std::string*> fields[] = {
        {serverIp_, &v.fields.serverIp}, {serverPort_, &v.fields.serverPort},
        {apiIp_, &v.fields.apiIp},       {apiPort_, &v.fields.apiPort},
        {user_, &v.fields.user},         {password_, &v.fields.password}};
    for (const auto& [edit, value] : fields)
        if (edit->text().toStdString() != *value)
            edit->setText(QString::fromStdString(*value));
    showing_ = false;
    steps_->setCurrentIndex(v.step);
    // Each summary line is a fixed caption followed by the controller's value.
    summaryServer_->setText(Text(core::v2_texts::kSummaryServer) + QString::fromStdString(v.summaryServer));
    summaryInterface_->setText(Text(core::v2_texts::kSummaryInterface) +
                               QString::fromStdString(v.summaryInterface));
    summaryUser_->setText(Text(core::v2_texts::kSummaryUser) + QString::fromStdString(v.summaryUser));
    message_->setText(QString::fromStdString(v.message));
    message_->setStyleSheet(v.messageRed ? "color: red;" : "color: green;");
    // Visibility of Previous and Close and the caption of Next are worked out by the view's
    // helpers for the current step.
    previous_->setVisible(v.PreviousVisible());
    close_->setVisible(v.CloseVisible());
    next_->setText(Text(v.NextCaption()));
    // All three buttons are enabled or disabled together, which reject() relies on through the
    // same flag.
    for (QPushButton* b : {previous_, next_, close_})
        b->setEnabled(v.buttonsEnabled);
    // The interface address and port being checked cannot change under the check either: what was typed
    // meanwhile would move on unchecked.
    for (QLineEdit* edit : {apiIp_, apiPort_, user_, password_})
        edit->setReadOnly(v.accountReadOnly);
    QLineEdit* focus = nullptr;
    // Focus::None leaves the focus where it is.
    switch (v.focus) {
    case core::V2OperView::Focus::ServerIp:
        focus = serverIp_;
        break;
    case core::V2OperView::Focus::ServerPort:
        focus = serverPort_;
        break;
    case core::V2OperView::Focus::ApiIp:
        focus = apiIp_;
        break;
    case core::V2OperView::Focus::ApiPort:
        focus = apiPort_;
        break;
    case core::V2OperView::Focus::User:
        focus = user_;
        break;
    case core::V2OperView::Focus::Password:
        focus = password_;
        break;
    case core::V2OperView::Focus::None:
        break;
    }
    if (focus)
        focus->setFocus();
    // close() passes reject() because closed is set.
    if (v.closed)
        close();
}

} // namespace gui
