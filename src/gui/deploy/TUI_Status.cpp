/*
 * Lays out one block per entry of core::kStatusRows and mirrors a core::StatusBoard into it. The
 * board works with the service groups, the prompter and an address watcher, and calls back through
 * StatusBoardHooks; its changed hook repaints the rows through ShowRows. Each non-spontaneous
 * showing defers BuildOnShow to the event loop, which builds the board and starts the refresh,
 * load and resume timers. The refresh timer then ticks the board with the current time. The
 * watcher's notice hook opens a single address-change dialog owned by the top window, and the
 * destructor detaches that hook before closing the board.
 */
#include "gui/deploy/TUI_Status.h"

#include "core/app/ProcessState.h"
#include "core/app/TIMRoot.h"
#include "core/db/DatabaseAccess.h"
#include "core/org/PasswordMode.h"
#include "gui/deploy/TdlgIPAddrChangeNotify.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTime>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace gui {

namespace t = core::status_texts;

TUI_Status::TUI_Status(core::TIMRoot& root, QWidget* parent) : QWidget(parent), root_(root) {
    setObjectName("TUI_Status");
    EnsureMessagePump();
    // The watcher reports an address change through this hook; the destructor clears it.
    watcher_.noticeHost = [this](const std::string& last, const std::string& now) { ShowNotice(last, now); };

    core::StatusBoardHooks hooks;
    hooks.changed = [this] {
        ShowRows();
        // A refresh lets the interface repaint between its rows.
        if (!board_->RefreshEnabled())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    hooks.setBusy = [this](bool busy) { root_.SetBusy(busy); };
    hooks.repair = [this](const std::string& button) { root_.RepairServiceGroup(button); };
    hooks.showBackupWindow = [this] { root_.ShowToolWindow(core::ToolWindowId::Backup); };
    hooks.showRestoreWindow = [this] { root_.ShowToolWindow(core::ToolWindowId::Restore); };
    hooks.reapplyConfiguration = [this] {
        core::ReapplyStatusPageConfiguration([this] { root_.RefreshPublicAddressFlag(); });
        core::ApplyPasswordMode(root_);
    };
    // The page may close after the root: the statement runs on a connection of its own.
    hooks.runStatement = [](const std::string& sql) {
        // Each statement opens its own DatabaseAccess. If the connection fails, the statement is
        // skipped without any report, and the query result is not used.
        core::DatabaseAccess db;
        db.ConfigureFactories();
        if (db.Directory().Connect())
            db.Directory().Exec().Query(sql);
    };
    board_ = std::make_unique<core::StatusBoard>(services_.groups, root.GetPrompter(), watcher_, hooks);

    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    refresh_ = new QPushButton(QString::fromUtf8(t::kRefreshCaption), this);
    refresh_->setObjectName("Btn_refStatus");
    refresh_->setToolTip(QString::fromUtf8(t::kRefreshHint));
    top->addStretch(1);
    top->addWidget(refresh_);
    outer->addLayout(top);

    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    auto* body = new QWidget(scroll_);
    auto* grid = new QGridLayout(body);
    int line = 0;
    for (const core::StatusRowInfo& row : core::kStatusRows) {
        auto* title = new QLabel(QString::fromUtf8(row.title), body);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        grid->addWidget(title, line, 0);
        auto* description = new QLabel(QString::fromUtf8(row.description), body);
        description->setWordWrap(true);
        grid->addWidget(description, line + 1, 0);
        // Rows with an empty button name get no status label, no start button and no entries in
        // labels_ or buttons_.
        if (*row.button) {
            auto* label = new QLabel(body);
            label->setObjectName(row.label);
            grid->addWidget(label, line, 1, 2, 1);
            labels_[row.button] = label;
            auto* button = new QPushButton(QString::fromUtf8(t::kStartCaption), body);
            button->setObjectName(row.button);
            grid->addWidget(button, line, 2, 2, 1);
            buttons_[row.button] = button;
            std::string name = row.button;
            // The name is copied into a std::string so the lambda does not depend on the row
            // table's pointer.
            connect(button, &QPushButton::clicked, this, [this, name] { board_->PressRowButton(name); });
        }
        auto* configure = new QPushButton(QString::fromUtf8(t::kConfigureCaption), body);
        configure->setObjectName(row.configButton);
        grid->addWidget(configure, line, 3, 2, 1);
        std::string name = row.configButton;
        // Two fixed names open their own dialogs. Any other name goes to EditServerAddress, which
        // receives the name itself.
        connect(configure, &QPushButton::clicked, this, [this, name] {
            if (name == "Btn_dbcfg")
                root_.EditDatabaseSettings();
            else if (name == "Btn_FilePathcfg")
                root_.EditFilePath();
            else
                root_.EditServerAddress(name);
        });
        auto* rule = new QFrame(body);
        rule->setFrameShape(QFrame::HLine);
        grid->addWidget(rule, line + 2, 0, 1, 4);
        line += 3;
    }
    // The stretch below the last row keeps the rows at the top of the scroll area.
    grid->setRowStretch(line, 1);
    scroll_->setWidget(body);
    outer->addWidget(scroll_, 1);

    // A press while a refresh is running is ignored. The timer is stopped during the refresh and
    // restarted afterwards, so the next interval counts from the refresh's end.
    connect(refresh_, &QPushButton::clicked, this, [this] {
        if (!board_->RefreshEnabled())
            return;
        refreshTimer_.stop();
        board_->RefreshAll();
        refreshTimer_.start(board_->RefreshIntervalMs());
    });
    connect(&refreshTimer_, &QTimer::timeout, this, &TUI_Status::OnRefreshTick);
    loadTimer_.setSingleShot(true);
    loadTimer_.setInterval(core::StatusBoard::kLoadDelayMs);
    // The account notice is shown only if someone is signed in when the load delay expires.
    connect(&loadTimer_, &QTimer::timeout, this, [this] {
        if (core::CurrentSignIn().signedIn)
            root_.ShowToolWindow(core::ToolWindowId::AccountNotice);
    });
    resumeTimer_.setSingleShot(true);
    resumeTimer_.setInterval(core::StatusBoard::kResumeDelayMs);
    connect(&resumeTimer_, &QTimer::timeout, this, [this] { board_->ResumePrompts(); });
}

TUI_Status::~TUI_Status() {
    // The timers stop first so none can fire into a half-destroyed page. Clearing noticeHost stops
    // the watcher from calling back into it.
    refreshTimer_.stop();
    loadTimer_.stop();
    resumeTimer_.stop();
    watcher_.noticeHost = nullptr;
    // The notice dialog's parent is the top window, not this page, so it is deleted here
    // explicitly.
    if (notice_)
        delete notice_.data();
    // Any exception from Close is swallowed so it cannot escape the destructor.
    try {
        board_->Close();
    } catch (...) {
    }
}

void TUI_Status::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Built again each time the page comes to the front; a window restored from the task bar is no
    // new showing.
    if (event->spontaneous())
        return;
    // The page may come to the front from inside another handler (a message from a second console):
    // the building, with its service waits, runs from the event loop itself.
    QTimer::singleShot(0, this, &TUI_Status::BuildOnShow);
}

void TUI_Status::BuildOnShow() {
    // The board is built before the refresh timer starts, and the page is scrolled to the top
    // before the load and resume timers start. ReapplyOnShow comes last.
    board_->Build();
    refreshTimer_.start(board_->RefreshIntervalMs());
    scroll_->verticalScrollBar()->setValue(0);
    loadTimer_.start();
    resumeTimer_.start();
    board_->ReapplyOnShow();
}

void TUI_Status::wheelEvent(QWheelEvent* event) {
    QScrollBar* bar = scroll_->verticalScrollBar();
    int step = bar->singleStep();
    // Each wheel event moves exactly one single step, whatever its size. A negative y delta (wheel
    // toward the user) scrolls down; for example, with a step of 20 the value goes from 100 to
    // 120.
    bar->setValue(bar->value() + (event->angleDelta().y() < 0 ? step : -step));
    event->accept();
}

void TUI_Status::OnRefreshTick() {
    refreshTimer_.stop();
    // The board receives the local time as hours and minutes, for example "09:05".
    board_->Tick(QTime::currentTime().toString("HH:mm").toStdString());
    // A tick counts its next minute from the end of its own work.
    refreshTimer_.start(board_->RefreshIntervalMs());
}

void TUI_Status::ShowRows() {
    refresh_->setEnabled(board_->RefreshEnabled());
    // The refresh timer rests while a refresh runs and counts again from its end, however the refresh
    // began (the refresh button, a tick or a row's repair).
    if (!board_->RefreshTimerActive())
        refreshTimer_.stop();
    else if (!refreshTimer_.isActive())
        refreshTimer_.start(board_->RefreshIntervalMs());
    for (const core::StatusRow& row : board_->Rows()) {
        // The widgets are looked up by the row's button name, the key under which the constructor
        // stored them.
        QPushButton* button = buttons_[row.info->button];
        button->setText(QString::fromStdString(row.caption));
        button->setVisible(row.buttonVisible);
        button->setEnabled(row.buttonEnabled);
        QLabel* label = labels_[row.info->button];
        // The text and colour come from the row's label key. ColourName turns the style's rgb
        // value into the stylesheet colour.
        core::StatusLabelStyle style = core::StatusLabel(row.labelKey);
        label->setText(QString::fromUtf8(style.text));
        label->setStyleSheet(QStringLiteral("color: %1;").arg(ColourName(style.rgb)));
    }
}

void TUI_Status::ShowNotice(const std::string& lastIp, const std::string& newIp) {
    // The dialog is created once and reused for later changes with new addresses. Its destruction
    // clears notice_ and tells the watcher that the notice is closed.
    if (!notice_) {
        QWidget* owner = window();
        notice_ = new TdlgIPAddrChangeNotify(owner);
        connect(notice_, &QObject::destroyed, this, [this] { watcher_.NoticeClosed(); });
    }
    notice_->SetAddresses(QString::fromStdString(lastIp), QString::fromStdString(newIp));
    // Clearing the minimised flag brings a notice that was minimised back into view.
    notice_->setWindowState(notice_->windowState() & ~Qt::WindowMinimized);
    notice_->show();
    notice_->raise();
    notice_->activateWindow();
}

} // namespace gui
