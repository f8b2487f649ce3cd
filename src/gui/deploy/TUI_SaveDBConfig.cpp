/*
 * Implements a database settings dialog that passes four line edits to a DbSettingsController and
 * shows its tip and focus choice. The constructor wires the hooks the controller calls to sign out
 * and to refresh the status page. It then calls OnShow and copies the controller's initial fields
 * into the edits. Save copies the edits back into the controller's fields and runs the
 * controller's save. On failure it refreshes the address and moves focus as the view asks.
 */
#include "gui/deploy/TUI_SaveDBConfig.h"

#include "core/app/ProcessState.h"
#include "core/app/TIMRoot.h"

#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace gui {

namespace t = core::dbsettings_texts;

TUI_SaveDBConfig::TUI_SaveDBConfig(core::TIMRoot& root, QWidget* parent) : QDialog(parent) {
    setObjectName("TUI_SaveDBConfig");
    EnsureMessagePump();
    setWindowTitle(QString::fromUtf8(t::kCaption));
    core::DbSettingsHooks hooks;
    // The hook captures root by reference, so root must outlive the controller that calls it.
    hooks.signOutAndRefreshHeader = [&root] {
        core::CurrentSignIn().signedIn = false;
        root.RefreshHeader();
    };
    // The dialog closes first, then the status page refreshes.
    hooks.refreshStatusPage = [this, &root] {
        accept();
        root.RefreshStatusPage();
    };
    controller_ =
        std::make_unique<core::DbSettingsController>(root.GetPrompter(), root.Db(), services_.groups, hooks);
    // Excluding user input lets the tip repaint while the controller works, without letting the
    // user press buttons in the middle of that work.
    controller_->changed = [this] {
        tip_->setText(QString::fromStdString(controller_->View().tip));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout();
    ip_ = Field("edtip", t::kIpLabel, form);
    port_ = Field("edtport", t::kPortLabel, form);
    // The port field, which Field limits to 20 characters, is cut down to 5 digits. The pattern
    // also accepts an empty field.
    port_->setMaxLength(5);
    port_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), port_));
    user_ = Field("edtDbuser", t::kUserLabel, form);
    password_ = Field("edtDBPassword", t::kPasswordLabel, form);
    password_->setEchoMode(QLineEdit::Password);
    layout->addLayout(form);
    tip_ = new QLabel(this);
    tip_->setObjectName("lblTip");
    layout->addWidget(tip_);
    save_ = new QPushButton(QString::fromUtf8(t::kSave), this);
    save_->setObjectName("btnSave");
    // Without auto-default, pressing Enter in a field does not trigger Save.
    save_->setAutoDefault(false);
    layout->addWidget(save_, 0, Qt::AlignRight);

    // OnShow must run before the view's fields are read; the edits take those fields as their
    // starting text.
    controller_->OnShow();
    const core::DbFields& f = controller_->View().fields;
    ip_->setText(QString::fromStdString(f.ip));
    port_->setText(QString::fromStdString(f.port));
    user_->setText(QString::fromStdString(f.user));
    password_->setText(QString::fromStdString(f.password));
    connect(save_, &QPushButton::clicked, this, &TUI_SaveDBConfig::Save);
}

QLineEdit* TUI_SaveDBConfig::Field(const char* name, const char* label, QFormLayout* form) {
    auto* field = new QLineEdit(this);
    field->setObjectName(name);
    field->setMaxLength(20);
    form->addRow(QString::fromUtf8(label), field);
    return field;
}

void TUI_SaveDBConfig::Save() {
    core::DbFields& f = controller_->Fields().fields;
    f.ip = ip_->text().toStdString();
    f.port = port_->text().toStdString();
    f.user = user_->text().toStdString();
    f.password = password_->text().toStdString();
    // Save is disabled while the controller saves and enabled again whether or not the save
    // succeeds.
    save_->setEnabled(false);
    bool saved = controller_->Save();
    save_->setEnabled(true);
    if (saved) {
        accept();
        return;
    }
    const core::DbSettingsView& v = controller_->View();
    // Only the address is written back from the view; the port, user and password keep what was
    // typed.
    ip_->setText(QString::fromStdString(v.fields.ip));
    // Focus goes to ip, port or user when the view names that field. Any other non-empty name
    // selects the password field, and an empty name leaves focus unchanged.
    QLineEdit* focus = v.focus == "ip"     ? ip_
                       : v.focus == "port" ? port_
                       : v.focus == "user" ? user_
                                           : password_;
    if (!v.focus.empty())
        focus->setFocus();
}

} // namespace gui
