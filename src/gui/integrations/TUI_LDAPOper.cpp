/*
 * Keeps the LDAP page's data in a LdapPageController. Before an action, TakeEntries and TakeGrid
 * copy the widgets into the controller's editable view; the controller runs the action, and
 * ShowView, ShowGrid or ShowPage copy the result back. The controller's changed callback and the
 * global sync listener both redraw through ShowView, and the library's completion handler is moved
 * to the main thread. A second tab maps field labels to LDAP attributes through an editable combo
 * delegate.
 */
#include "gui/integrations/TUI_LDAPOper.h"

#include "core/app/TIMRoot.h"
#include "core/integrations/LdapSync.h"
#include "core/integrations/TKV_LDAPDLL.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace gui {

namespace t = core::ldap_texts;

namespace {

// Both arrays follow the order of the entry rows and of the value arrays in TakeEntries and
// ShowView: server, port, base DN, filter, admin DN, password.
const char* const kFieldLabels[] = {"服务器", "端口", "Base_DN", "Filter", "用户DN", "密码"};
const char* const kFieldNames[] = {"Edt_Server", "Edt_Port",   "Edt_BaseDN",
                                   "Edt_Filter", "Edt_UserDN", "Edt_Pwd"};

// Maps a field to its slot in entries_ and errors_ by subtracting one from its enum value; callers
// keep None away from the arrays themselves.
int FieldIndex(core::LdapField field) {
    return static_cast<int>(field) - 1;
}

// The attribute cells: an editable list of the attributes of LDAP_Fields.lst.
class AttributeDelegate : public QStyledItemDelegate {
public:
    AttributeDelegate(core::LdapPageController& controller, QObject* parent)
        : QStyledItemDelegate(parent), controller_(controller) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        // Editable, so an attribute that is not in the list can still be typed; the choices are
        // read from the controller each time a cell is opened.
        auto* box = new QComboBox(parent);
        box->setEditable(true);
        for (const std::string& name : controller_.AttributeChoices())
            box->addItem(QString::fromStdString(name));
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<QComboBox*>(editor)->setCurrentText(index.data().toString());
    }
    // The text goes into the table item only; it reaches the controller through TakeGrid when the
    // columns are saved.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }

private:
    core::LdapPageController& controller_;
};

} // namespace

TUI_LDAPOper::TUI_LDAPOper(core::TIMRoot& root, QWidget* parent)
    : QWidget(parent), root_(root), controller_(root, services_.control, root.LdapLibrary()) {
    setObjectName("TUI_LDAPOper");
    setWindowTitle(QString::fromUtf8(t::kCaption));
    EnsureMessagePump();
    // Non-input events are processed after each redraw, so the page repaints during a long
    // controller operation while clicks and keys wait in the queue.
    controller_.changed = [this] {
        ShowView();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // The provider reports on its own thread; the completion runs on this thread.
    core::TIMRoot* rootPtr = &root;
    // The handler captures the root, not this page, so the queued completion does not depend on
    // the page still existing.
    root.LdapLibrary().SetSyncHandler([rootPtr](bool ok) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [rootPtr, ok] { core::LdapSyncFinished(*rootPtr, ok); },
            Qt::QueuedConnection);
    });
    // Cleared in the destructor, so sync events redraw only a live page.
    core::SetLdapSyncListener([this] { ShowView(); });

    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    layout->addWidget(tabs_);

    auto* syncTab = new QWidget(tabs_);
    auto* syncLayout = new QVBoxLayout(syncTab);
    auth_ = new QCheckBox(QString::fromUtf8(t::kAuthBox), syncTab);
    auth_->setObjectName("chkLDAPAuth");
    auth_->setToolTip(QString::fromUtf8(t::kAuthHint));
    syncLayout->addWidget(auth_);
    auto* form = new QFormLayout();
    for (int i = 0; i < 6; ++i) {
        auto* line = new QHBoxLayout();
        entries_[i] = new QLineEdit(syncTab);
        entries_[i]->setObjectName(kFieldNames[i]);
        errors_[i] = new QLabel(syncTab);
        errors_[i]->setStyleSheet("color: #FF0000;");
        line->addWidget(entries_[i], 1);
        line->addWidget(errors_[i]);
        form->addRow(QString::fromUtf8(kFieldLabels[i]), line);
    }
    // The length limits come from the controller, and the password row hides its text.
    entries_[FieldIndex(core::LdapField::Port)]->setMaxLength(core::LdapPageController::kMaxPortLength);
    entries_[FieldIndex(core::LdapField::Password)]->setMaxLength(
        core::LdapPageController::kMaxPasswordLength);
    entries_[FieldIndex(core::LdapField::Password)]->setEchoMode(QLineEdit::Password);
    // Never shown, but its state still moves to and from the view's secure flag in TakeEntries and
    // ShowView.
    secure_ = new QCheckBox(syncTab);
    secure_->hide();
    syncLayout->addLayout(form);
    auto* schedule = new QHBoxLayout();
    hour_ = new QComboBox(syncTab);
    hour_->setObjectName("cmbHour");
    // Items 0 to 23 make the combo index equal to the hour, which TakeEntries and ShowView use
    // directly.
    for (int h = 0; h < 24; ++h)
        hour_->addItem(QString::number(h));
    autoSync_ = new QCheckBox(QString::fromUtf8(t::kAutoSync), syncTab);
    autoSync_->setObjectName("chkAutoSync");
    schedule->addWidget(autoSync_);
    schedule->addWidget(new QLabel(QStringLiteral("每天"), syncTab));
    schedule->addWidget(hour_);
    schedule->addWidget(new QLabel(QStringLiteral("点"), syncTab));
    schedule->addStretch(1);
    syncLayout->addLayout(schedule);
    auto* buttons = new QHBoxLayout();
    auto* intro =
        new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(QString::fromUtf8(t::kIntroduction)), syncTab);
    intro->setObjectName("lblIntroduction");
    buttons->addWidget(intro);
    buttons->addStretch(1);
    sync_ = new QPushButton(QString::fromUtf8(t::kSyncNow), syncTab);
    sync_->setObjectName("btnSyncNow");
    ok_ = new QPushButton(QString::fromUtf8(t::kOk), syncTab);
    ok_->setObjectName("btnOK");
    reset_ = new QPushButton(QString::fromUtf8(t::kReset), syncTab);
    reset_->setObjectName("btnReset");
    buttons->addWidget(sync_);
    buttons->addWidget(ok_);
    buttons->addWidget(reset_);
    syncLayout->addLayout(buttons);
    status_ = new QLabel(syncTab);
    status_->setObjectName("lblStatus");
    syncLayout->addWidget(status_);
    syncLayout->addStretch(1);
    tabs_->addTab(syncTab, QString::fromUtf8(t::kSyncTab));

    auto* advanced = new QWidget(tabs_);
    auto* advancedLayout = new QVBoxLayout(advanced);
    grid_ = new QTableWidget(0, 2, advanced);
    grid_->setObjectName("gridColumns");
    grid_->setHorizontalHeaderLabels({QStringLiteral("字段"), QStringLiteral("LDAP属性")});
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setItemDelegateForColumn(1, new AttributeDelegate(controller_, grid_));
    advancedLayout->addWidget(grid_, 1);
    auto* gridButtons = new QHBoxLayout();
    gridButtons->addStretch(1);
    saveColumns_ = new QPushButton(QString::fromUtf8(t::kSaveColumns), advanced);
    saveColumns_->setObjectName("btnSaveColumns");
    gridButtons->addWidget(saveColumns_);
    advancedLayout->addLayout(gridButtons);
    tabs_->addTab(advanced, QString::fromUtf8(t::kAdvancedTab));

    // The current entries are taken first, so the controller sees any unsaved edits when the
    // authentication switch changes.
    connect(auth_, &QCheckBox::clicked, this, [this](bool on) {
        TakeEntries();
        controller_.SetAuthEnabled(on);
    });
    connect(ok_, &QPushButton::clicked, this, [this] {
        TakeEntries();
        // The whole page, grid and tab included, is redrawn after a successful save or when no
        // field is marked faulty; a failed save that names a field skips this redraw.
        if (controller_.Save() || controller_.View().errorField == core::LdapField::None)
            ShowPage();
    });
    connect(reset_, &QPushButton::clicked, this, [this] {
        controller_.Reset();
        ShowPage();
    });
    connect(saveColumns_, &QPushButton::clicked, this, [this] {
        // Grid edits are read into the view before saving, and the grid is rebuilt from the result
        // afterwards.
        TakeGrid();
        controller_.SaveColumns();
        ShowGrid();
    });
    connect(sync_, &QPushButton::clicked, this, [this] { controller_.SyncNow(); });
    connect(intro, &QLabel::linkActivated, this, [this] { controller_.OpenIntroduction(); });
}

TUI_LDAPOper::~TUI_LDAPOper() {
    core::SetLdapSyncListener(nullptr);
}

QLineEdit* TUI_LDAPOper::Entry(core::LdapField field) const {
    // None has no row, so it yields nullptr instead of an index.
    return field == core::LdapField::None ? nullptr : entries_[FieldIndex(field)];
}

QLabel* TUI_LDAPOper::ErrorLabel(core::LdapField field) const {
    return field == core::LdapField::None ? nullptr : errors_[FieldIndex(field)];
}

void TUI_LDAPOper::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The controller refreshes its state before the page is drawn, on every showing.
    controller_.OnShow();
    ShowPage();
}

void TUI_LDAPOper::ShowPage() {
    ShowView();
    ShowGrid();
    // The controller decides which tab is in front.
    tabs_->setCurrentIndex(controller_.View().tab);
}

void TUI_LDAPOper::TakeEntries() {
    core::LdapPageView& v = controller_.Fields();
    std::string* values[] = {&v.entries.server, &v.entries.port,    &v.entries.baseDn,
                             &v.entries.filter, &v.entries.adminDn, &v.entries.adminPassword};
    for (int i = 0; i < 6; ++i)
        *values[i] = entries_[i]->text().toStdString();
    v.entries.secure = secure_->isChecked();
    v.authEnabled = auth_->isChecked();
    v.scheduleHour = hour_->currentIndex();
    v.autoSync = autoSync_->isChecked();
}

void TUI_LDAPOper::TakeGrid() {
    core::LdapPageView& v = controller_.Fields();
    // Only rows present in both the table and the view are copied; a missing cell gives an empty
    // attribute.
    for (int row = 0; row < grid_->rowCount() && row < static_cast<int>(v.grid.size()); ++row) {
        QTableWidgetItem* cell = grid_->item(row, 1);
        v.grid[row].second = cell ? cell->text().toStdString() : std::string();
    }
}

void TUI_LDAPOper::ShowView() {
    const core::LdapPageView& v = controller_.View();
    auth_->setChecked(v.authEnabled);
    const std::string* values[] = {&v.entries.server, &v.entries.port,    &v.entries.baseDn,
                                   &v.entries.filter, &v.entries.adminDn, &v.entries.adminPassword};
    // Entry rows, the hidden switch, the schedule and column saving need entriesEnabled and no
    // busy state. The authentication box, OK and Reset only need no busy state, and the sync
    // button follows the controller's own rule.
    bool editable = v.entriesEnabled && !v.busy;
    for (int i = 0; i < 6; ++i) {
        entries_[i]->setText(QString::fromStdString(*values[i]));
        entries_[i]->setEnabled(editable);
        entries_[i]->setStyleSheet(editable ? "background-color: #FFFFFF;" : "background-color: #F0F0F0;");
        // Only the row of the reported field shows the error text; every other row is cleared.
        bool failed = FieldIndex(v.errorField) == i;
        errors_[i]->setText(failed ? QString::fromStdString(v.errorText) : QString());
    }
    secure_->setChecked(v.entries.secure);
    secure_->setEnabled(editable);
    hour_->setCurrentIndex(v.scheduleHour);
    hour_->setEnabled(editable);
    autoSync_->setChecked(v.autoSync);
    autoSync_->setEnabled(editable);
    saveColumns_->setEnabled(editable);
    auth_->setEnabled(!v.busy);
    ok_->setEnabled(!v.busy);
    reset_->setEnabled(!v.busy);
    sync_->setEnabled(controller_.SyncEnabled());
    status_->setText(QString::fromStdString(v.status));
}

void TUI_LDAPOper::ShowGrid() {
    // The grid is rebuilt from scratch each time, so its rows match the view's grid in count and
    // order.
    grid_->setRowCount(0);
    for (const auto& [label, attribute] : controller_.View().grid) {
        int row = grid_->rowCount();
        grid_->insertRow(row);
        auto* name = new QTableWidgetItem(QString::fromStdString(label));
        // Field names are read-only; only the attribute column is edited, through
        // AttributeDelegate.
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        grid_->setItem(row, 0, name);
        grid_->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(attribute)));
    }
}

} // namespace gui
