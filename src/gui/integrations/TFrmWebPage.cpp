/*
 * Shows a loading panel in a stacked widget until the controller reports that loading is over; the
 * web view is created at the first navigation. A 100 ms single-shot timer, started on show or
 * Reload, asks the controller for a URL and loads it. Load results and downloads go back to the
 * controller, and ShowPanels then picks the front panel from the controller's state.
 */
#include "gui/integrations/TFrmWebPage.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace gui {
namespace {

// One profile for every embedded page, kept in memory only: the administrator's signed-in session, its
// cookies and cache never reach the disk.
QWebEngineProfile* SharedProfile() {
    // Created on the first call and parented to the application object, so it outlives every view;
    // all pages share this one session.
    static QWebEngineProfile* profile = new QWebEngineProfile(qApp);
    return profile;
}

} // namespace

TFrmWebPage::TFrmWebPage(core::TIMRoot& root, const core::WebPageInfo& info, QWidget* parent)
    : QWidget(parent), controller_(root, info) {
    setObjectName(QString::fromUtf8(info.className));
    setWindowTitle(QString::fromUtf8(info.caption));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    // Only the application centre gets this header; its buttons call the controller without
    // touching the panels.
    if (info.page == core::PageId::WebAppCentre) {
        auto* header = new QHBoxLayout();
        header->addWidget(new QLabel(QString::fromUtf8(core::kWebAppCentreHeader), this), 1);
        auto* sms = new QPushButton(QString::fromUtf8(core::kWebSmsButton), this);
        sms->setObjectName("btnSms");
        auto* video = new QPushButton(QString::fromUtf8(core::kWebVideoButton), this);
        video->setObjectName("btnVideo");
        header->addWidget(sms);
        header->addWidget(video);
        layout->addLayout(header);
        connect(sms, &QPushButton::clicked, this, [this] { controller_.OpenSmsSetup(); });
        connect(video, &QPushButton::clicked, this, [this] { controller_.OpenVideoConference(); });
    }

    stack_ = new QStackedWidget(this);
    loadingPanel_ = new QWidget(stack_);
    auto* loadingLayout = new QVBoxLayout(loadingPanel_);
    loadingText_ = new QLabel(QString::fromStdString(controller_.LoadingText()), loadingPanel_);
    loadingText_->setObjectName("lblLoading");
    loadingText_->setAlignment(Qt::AlignCenter);
    loadingLayout->addWidget(loadingText_);
    stack_->addWidget(loadingPanel_);
    layout->addWidget(stack_, 1);

    // Only the organisation page has a guide bar; otherwise guideBar_ stays nullptr, which
    // showEvent tests before using it.
    if (info.page == core::PageId::WebOrganisation) {
        guideBar_ = new QWidget(this);
        guideBar_->setObjectName("pnlGuide");
        auto* bar = new QHBoxLayout(guideBar_);
        bar->addStretch(1);
        auto* next = new QPushButton(QString::fromUtf8(core::kWebGuideNextButton), guideBar_);
        next->setObjectName("btnNext");
        bar->addWidget(next);
        layout->addWidget(guideBar_);
        // After each step the controller decides whether the bar stays visible.
        connect(next, &QPushButton::clicked, this, [this] {
            controller_.GuideNext();
            guideBar_->setVisible(controller_.GuideBarVisible());
        });
    }

    loadTimer_ = new QTimer(this);
    loadTimer_->setSingleShot(true);
    // Restarting an active single-shot timer resets its countdown, so a show and a Reload within
    // 100 ms lead to one navigation.
    loadTimer_->setInterval(100);
    connect(loadTimer_, &QTimer::timeout, this, &TFrmWebPage::OnLoadTimer);
    ShowPanels();
}

bool TFrmWebPage::LoadingInFront() const {
    return stack_->currentWidget() == loadingPanel_;
}

void TFrmWebPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (guideBar_)
        guideBar_->setVisible(controller_.GuideBarVisible());
    // Each showing of the page navigates again; the main window coming back from the taskbar does not.
    if (!event->spontaneous())
        loadTimer_->start();
}

void TFrmWebPage::Reload() {
    loadTimer_->start();
}

void TFrmWebPage::OnLoadTimer() {
    loadTimer_->stop();
    // An empty URL means there is nothing to navigate to, but the panels are still refreshed from
    // the controller.
    std::string url = controller_.OnLoadTimer();
    ShowPanels();
    if (url.empty())
        return;
    EnsureView();
    // Stopping first abandons any navigation still in progress before the new one starts.
    view_->stop();
    view_->load(QUrl(QString::fromStdString(url)));
}

void TFrmWebPage::OnLoadFinished(bool ok) {
    if (ok)
        controller_.OnLoadCompleted();
    else
        controller_.OnLoadFailed();
    ShowPanels();
}

void TFrmWebPage::OnDownload(QWebEngineDownloadRequest* download) {
    // The profile is shared, so every page's connection receives every download; only a download
    // requested from this page's own view is handled here.
    if (!download || !view_ || download->page() != view_->page())
        return;
    QString target = QFileDialog::getSaveFileName(this, QString(), download->downloadFileName());
    // An empty name means the save dialog was cancelled.
    if (target.isEmpty()) {
        download->cancel();
    } else {
        QFileInfo file(target);
        download->setDownloadDirectory(file.absolutePath());
        download->setDownloadFileName(file.fileName());
        download->accept();
    }
    // Reported as a completed load whether the download was accepted or cancelled.
    controller_.OnLoadCompleted();
    ShowPanels();
}

void TFrmWebPage::ShowPanels() {
    loadingText_->setText(QString::fromStdString(controller_.LoadingText()));
    // The view comes to the front only once it exists and the controller no longer wants the
    // loading panel.
    if (controller_.LoadingInFront() || !view_)
        stack_->setCurrentWidget(loadingPanel_);
    else
        stack_->setCurrentWidget(view_);
}

void TFrmWebPage::EnsureView() {
    if (view_)
        return;
    view_ = new QWebEngineView(stack_);
    view_->setPage(new QWebEnginePage(SharedProfile(), view_));
    stack_->addWidget(view_);
    connect(view_, &QWebEngineView::loadFinished, this, &TFrmWebPage::OnLoadFinished);
    connect(view_->page()->profile(), &QWebEngineProfile::downloadRequested, this, &TFrmWebPage::OnDownload);
}

} // namespace gui
