/*
 * Builds the console's main window and keeps it in step with a MainWindowController that holds
 * every value it displays. Widgets are made once in the constructor; each click, message or timer
 * calls the controller and then ShowState, which copies captions, visibility, widths and colours
 * onto the widgets. Loading begins after the first show through a single-shot timer, and a
 * successful load starts a keep-alive timer. Messages arrive queued, from PostMessage or the
 * single-instance endpoint, and are ignored once closing has released the root.
 */
#include "gui/app/TFrmNimbraCfgMain.h"

#include "core/app/ProcessState.h"
#include "core/app/RootUi.h"
#include "core/app/TIMRoot.h"
#include "gui/app/SingleInstance.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

namespace gui {

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

QLabel* MakeLink(const QString& text, QWidget* parent) {
    // The text is HTML-escaped so characters such as "<" or "&" show literally inside the link
    // markup; clicks arrive through linkActivated, not the href.
    auto* link = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped()), parent);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    return link;
}

QString ColourStyle(const core::Rgb& c) {
    return QStringLiteral("color: rgb(%1,%2,%3);").arg(c.red).arg(c.green).arg(c.blue);
}

} // namespace

TFrmNimbraCfgMain::TFrmNimbraCfgMain(core::TIMRoot& root, QWidget* parent)
    : QMainWindow(parent), root_(root), controller_(root) {
    setObjectName("TFrmNimbraCfgMain");
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* header = new QWidget(central);
    header->setObjectName("header");
    header->setFixedHeight(52);
    BuildHeader(header);
    outer->addWidget(header);

    auto* body = new QHBoxLayout();
    body->setSpacing(0);
    column_ = new QWidget(central);
    auto* columnLayout = new QHBoxLayout(column_);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    BuildGuidePanel();
    BuildNavigation();
    columnLayout->addWidget(guidePanel_);
    columnLayout->addWidget(navigation_);
    body->addWidget(column_);

    pageArea_ = new QStackedWidget(central);
    pageArea_->setObjectName("pageArea");
    infoPanel_ = new QLabel(pageArea_);
    infoPanel_->setObjectName("infoPanel");
    infoPanel_->setAlignment(Qt::AlignCenter);
    pageArea_->addWidget(infoPanel_);
    body->addWidget(pageArea_, 1);
    outer->addLayout(body, 1);
    setCentralWidget(central);

    statusText_ = new QLabel(this);
    statusBar()->addWidget(statusText_, 1);
    statusBar()->setSizeGripEnabled(false);
    // The window has a fixed 869 by 641 size; the flags set above leave only the minimise and
    // close buttons.
    setFixedSize(869, 641);

    loadTimer_.setSingleShot(true);
    loadTimer_.setInterval(core::kLoadTimerMs);
    // Single-shot, so this runs once per start; the keep-alive timer starts only when Load reports
    // success, while ShowState runs either way.
    connect(&loadTimer_, &QTimer::timeout, this, [this] {
        loadTimer_.stop();
        if (controller_.Load())
            keepAliveTimer_.start();
        ShowState();
    });
    keepAliveTimer_.setInterval(core::kKeepAliveTimerMs);
    connect(&keepAliveTimer_, &QTimer::timeout, this, [this] { controller_.KeepAlive(); });

    // The controller reports its own changes through this callback; the destructor clears it so a
    // late report never reaches a destroyed window.
    controller_.Changed = [this] { ShowState(); };
    BuildTray();
    // Create runs after the tray exists so a tray icon path it sets is applied just below; without
    // a system tray tray_ stays null and every use checks it.
    controller_.Create();
    if (tray_) {
        if (!controller_.trayIconPath.empty())
            tray_->setIcon(QIcon(Q(controller_.trayIconPath)));
        tray_->show();
    }
    // Messages from other programs go through HandleMessage with wParam 0, for example the 2037
    // sent by a second start.
    endpoint_ = new Endpoint(
        kMainWindowEndpoint, [this](int message) { HandleMessage(message, 0); }, this);

    // Centres on the primary screen's available area; with no primary screen the window keeps its
    // default position.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    ShowState();
}

TFrmNimbraCfgMain::~TFrmNimbraCfgMain() {
    controller_.Changed = nullptr;
}

void TFrmNimbraCfgMain::BuildHeader(QWidget* header) {
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(10, 4, 10, 4);
    enterpriseLabel_ = new QLabel(header);
    enterpriseLabel_->setObjectName("enterpriseLabel");
    QFont big = enterpriseLabel_->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    enterpriseLabel_->setFont(big);
    adminLabel_ = new QLabel(header);
    adminLabel_->setObjectName("adminLabel");
    loginLink_ = MakeLink(QStringLiteral("登录"), header);
    loginLink_->setObjectName("loginLink");
    passwordLink_ = MakeLink(QStringLiteral("修改密码"), header);
    passwordLink_->setObjectName("passwordLink");
    guidePrompt_ = new QLabel(Q(core::main_texts::kGuidePrompt), header);
    guidePrompt_->setObjectName("guidePrompt");
    downloadLink_ = MakeLink(QStringLiteral("应用下载中心"), header);
    downloadLink_->setObjectName("downloadLink");
    hotline_ = new QLabel(header);
    hotline_->setObjectName("hotline");
    hotline_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(enterpriseLabel_);
    layout->addSpacing(16);
    layout->addWidget(adminLabel_);
    layout->addWidget(loginLink_);
    layout->addWidget(passwordLink_);
    layout->addWidget(guidePrompt_);
    layout->addStretch(1);
    layout->addWidget(downloadLink_);
    layout->addSpacing(10);
    layout->addWidget(hotline_);
    connect(loginLink_, &QLabel::linkActivated, this, [this] { controller_.LoginLinkClicked(); });
    connect(passwordLink_, &QLabel::linkActivated, this, [this] { controller_.ChangePasswordLinkClicked(); });
    connect(downloadLink_, &QLabel::linkActivated, this, [this] { controller_.DownloadCentreClicked(); });
}

void TFrmNimbraCfgMain::BuildGuidePanel() {
    guidePanel_ = new QWidget(column_);
    guidePanel_->setObjectName("guidePanel");
    auto* layout = new QVBoxLayout(guidePanel_);
    const char* titles[3] = {"完善企业信息", "建立组织架构", "完成初始配置"};
    for (int i = 0; i < 3; ++i) {
        stepLabels_[i][0] = new QLabel(QStringLiteral("STEP:%1").arg(i + 1), guidePanel_);
        stepLabels_[i][1] = new QLabel(QString::fromUtf8(titles[i]), guidePanel_);
        QFont f = stepLabels_[i][0]->font();
        f.setBold(true);
        stepLabels_[i][0]->setFont(f);
        layout->addWidget(stepLabels_[i][0]);
        layout->addWidget(stepLabels_[i][1]);
        layout->addSpacing(24);
    }
    layout->addStretch(1);
}

void TFrmNimbraCfgMain::BuildNavigation() {
    navigation_ = new QTreeWidget(column_);
    navigation_->setObjectName("navigation");
    navigation_->header()->hide();
    navigation_->setRootIsDecorated(false);
    navigation_->setIndentation(12);
    for (const auto& group : core::NavigationGroups()) {
        auto* g = new QTreeWidgetItem(navigation_, {Q(group.caption)});
        // Group rows carry no UserRole data, so the click handler below ignores them.
        g->setFlags(Qt::ItemIsEnabled);
        QFont f = g->font(0);
        f.setBold(true);
        g->setFont(0, f);
        for (const auto& item : group.items) {
            auto* i = new QTreeWidgetItem(g, {Q(item.caption)});
            i->setData(0, Qt::UserRole, item.tag);
            // items_ maps each tag to its row for ShowState; with a repeated tag QMap keeps only
            // the last row inserted.
            items_.insert(item.tag, i);
        }
    }
    navigation_->expandAll();
    connect(navigation_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        QVariant tag = item->data(0, Qt::UserRole);
        if (tag.isValid())
            ClickItem(tag.toInt());
    });
}

void TFrmNimbraCfgMain::BuildTray() {
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    // Falls back to a standard computer icon while the window has none; the controller's icon path
    // may replace it after Create.
    tray_ = new QSystemTrayIcon(
        windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon) : windowIcon(), this);
    auto* menu = new QMenu(this);
    menu->addAction(QStringLiteral("打开主面板"), this, [this] { ShowMainPanel(); });
    // Exit goes through close, so every check in closeEvent applies to it too.
    menu->addAction(QStringLiteral("退出"), this, [this] { close(); });
    tray_->setContextMenu(menu);
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick)
            ShowMainPanel();
    });
}

void TFrmNimbraCfgMain::ShowState() {
    const auto& c = controller_;
    setWindowTitle(Q(c.caption));
    enterpriseLabel_->setText(Q(c.enterpriseLabel));
    adminLabel_->setText(Q(c.adminLabel));
    loginLink_->setVisible(c.loginLinkVisible);
    passwordLink_->setVisible(c.changePasswordLinkVisible);
    guidePrompt_->setVisible(c.guidePromptVisible);
    downloadLink_->setVisible(c.downloadLinkVisible);
    hotline_->setText(Q(c.hotlineText));
    statusText_->setText(Q(c.statusBarText));
    // The guide panel and the navigation tree are never visible together: one is shown exactly
    // when guidePanelShown says the other is not.
    guidePanel_->setFixedWidth(c.GuidePanelWidth());
    guidePanel_->setVisible(c.guidePanelShown);
    navigation_->setFixedWidth(c.NavigationWidth());
    navigation_->setVisible(!c.guidePanelShown);
    column_->setFixedWidth(c.ColumnWidth());
    for (int step = 1; step <= 3; ++step)
        for (QLabel* l : stepLabels_[step - 1])
            l->setStyleSheet(ColourStyle(c.StepColour(step)));
    for (int g = 0; g < navigation_->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = navigation_->topLevelItem(g);
        // Groups are matched to the controller by their displayed caption text.
        group->setHidden(!c.GroupVisible(group->text(0).toStdString()));
    }
    for (auto it = items_.begin(); it != items_.end(); ++it) {
        it.value()->setHidden(!c.ItemVisible(it.key()));
        it.value()->setSelected(it.key() == c.selectedTag);
    }
    infoPanel_->setText(Q(c.infoText));
    infoPanel_->setVisible(c.infoPanelVisible);
    // The information panel comes to the front only when both flags hold; DockPage clears
    // infoPanelInFront so a docked page stays in front.
    if (c.infoPanelInFront && c.infoPanelVisible)
        pageArea_->setCurrentWidget(infoPanel_);
    if (tray_)
        tray_->setToolTip(Q(c.trayHint));
}

void TFrmNimbraCfgMain::ClickItem(int tag) {
    controller_.NavigationClicked(tag);
    ShowState();
}

void TFrmNimbraCfgMain::DockPage(QWidget* page) {
    controller_.infoPanelInFront = false; // a page shown later covers the information panel
    // A page already in the stack is not added twice; it is only shown and brought to the front.
    if (pageArea_->indexOf(page) < 0)
        pageArea_->addWidget(page);
    page->show();
    pageArea_->setCurrentWidget(page);
}

QWidget* TFrmNimbraCfgMain::FrontPage() const {
    return pageArea_->currentWidget();
}

QLabel* TFrmNimbraCfgMain::StepLabel(int step, int line) const {
    return stepLabels_[step - 1][line];
}

void TFrmNimbraCfgMain::PostMessage(int message, int wParam) {
    // Queued, so the message is handled after the current event has finished, never inside the
    // caller.
    QMetaObject::invokeMethod(
        this, [this, message, wParam] { HandleMessage(message, wParam); }, Qt::QueuedConnection);
}

void TFrmNimbraCfgMain::HandleMessage(int message, int wParam) {
    // Once closed the root is released: a message still on its way (a second start, a queued
    // request) finds nothing to act on.
    if (released_)
        return;
    // Unknown message numbers change nothing here but still lead to the refresh below.
    switch (message) {
    case core::MSG_SHOW_FORM_RESTORE:
        showNormal();
        raise();
        activateWindow();
        break;
    case core::MSG_CLOSE_MAIN_FORM:
        close();
        break;
    case core::MSG_SHOW_MAIN_PANEL:
        ShowMainPanel();
        break;
    case core::MSG_REFRESH_HEADER:
        controller_.RefreshHeaderMessage();
        break;
    case core::MSG_GUIDE_PAGE:
        controller_.GuideStep(wParam);
        break;
    default:
        break;
    }
    // Each message ends with a refresh, since the controller calls above may have changed what is
    // shown.
    ShowState();
}

void TFrmNimbraCfgMain::ShowMainPanel() {
    controller_.ShowMainPanel();
    // Changing a window flag hides the window, so each change is followed by showNormal; staying
    // on top briefly lifts the window above the others before normal stacking returns.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    showNormal();
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    showNormal();
    raise();
    activateWindow();
}

void TFrmNimbraCfgMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Loading starts at most once: only when OnShown agrees, the timer is idle and the window is
    // not released, and never again after loadStarted_ is set, even on later shows from the tray.
    if (controller_.OnShown() && !loadTimer_.isActive() && !released_ && !loadStarted_) {
        loadStarted_ = true;
        loadTimer_.start();
    }
}

void TFrmNimbraCfgMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Minimising hides to the tray only when a visible tray icon exists to bring the window back;
    // the hide is queued until the state change has finished.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && tray_ && tray_->isVisible())
        QMetaObject::invokeMethod(
            this, [this] { hide(); }, Qt::QueuedConnection);
}

void TFrmNimbraCfgMain::closeEvent(QCloseEvent* event) {
    if (released_) {
        event->accept();
        return;
    }
    // A modal dialog or message box runs its own loop on top of the console's (the tray menu and the
    // exit message still arrive there): ending the console under it would release what it works on.
    // Refused silently, as while the console is busy.
    if (!closeConfirmed_ && QApplication::activeModalWidget()) {
        event->ignore();
        return;
    }
    // SetCloseConfirmed(true) skips both the modal check above and this confirmation question.
    if (!closeConfirmed_ && !controller_.ConfirmClose()) {
        event->ignore();
        return;
    }
    // Timers stop and released_ is set before accepting, so a queued message or a later show finds
    // the window released.
    keepAliveTimer_.stop();
    loadTimer_.stop();
    released_ = true;
    if (tray_)
        tray_->hide();
    event->accept();
    // Emitted only once, since a later close returns at the top of this method.
    emit Closed();
}

} // namespace gui
