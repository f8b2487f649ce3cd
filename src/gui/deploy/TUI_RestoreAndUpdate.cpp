/*
 * Provides a frameless progress window that implements core::RedeployProgress, together with the
 * function that runs FullRedeploy with it. FullRedeploy receives the window through
 * RedeployContext and drives it through Show, StepDone and Close. Show and StepDone call
 * processEvents so the window can paint between steps. The single-instance endpoint exists only
 * between Show and Close.
 */
#include "gui/deploy/TUI_RestoreAndUpdate.h"

#include "core/app/TIMRoot.h"
#include "core/config/InstallFolder.h"
#include "core/deploy/ServiceGroups.h"
#include "gui/app/SingleInstance.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QScreen>

namespace gui {
namespace {

const char* const kCaption = "覆盖安装配置窗体";
const char* const kMessage = "正在进行系统配置，请稍候...";

} // namespace

TUI_RestoreAndUpdate::TUI_RestoreAndUpdate(const QString& imageFolder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      message_(new QLabel(QString::fromUtf8(kMessage))), image_(new QLabel) {
    setObjectName("TUI_RestoreAndUpdate");
    setWindowTitle(QString::fromUtf8(kCaption));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->addWidget(image_);
    layout->addWidget(message_);
    QString gif = imageFolder + "/wait.gif";
    // Without the gif, the image label is hidden and movie_ stays null, so Animated() returns
    // false.
    if (QFileInfo::exists(gif)) {
        movie_ = new QMovie(gif, QByteArray(), this);
        image_->setMovie(movie_);
    } else {
        image_->hide();
    }
    // The window is fixed at its size hint, grown to at least 360 by 90 pixels.
    setFixedSize(sizeHint().expandedTo(QSize(360, 90)));
}

TUI_RestoreAndUpdate::~TUI_RestoreAndUpdate() = default;

void TUI_RestoreAndUpdate::Show() {
    // The endpoint is created before the window appears, and its callback ignores the int it
    // receives.
    endpoint_ = std::make_unique<Endpoint>(QString::fromUtf8(kRestoreEndpoint), [](int) {});
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    if (movie_)
        movie_->start();
    show();
    raise();
    activateWindow();
    // The window is painted here before control returns to the caller that runs the redeployment.
    QCoreApplication::processEvents();
}

void TUI_RestoreAndUpdate::StepDone(const std::string&, const std::string&) {
    QCoreApplication::processEvents();
}

void TUI_RestoreAndUpdate::Close() {
    if (movie_)
        movie_->stop();
    close();
    // The endpoint is released only after the window has closed.
    endpoint_.reset();
}

QString TUI_RestoreAndUpdate::MessageText() const {
    return message_->text();
}

bool TUI_RestoreAndUpdate::Animated() const {
    return movie_ != nullptr && movie_->isValid();
}

void RunFullRedeploy(core::TIMRoot& root) {
    // The function returns before any service manager or window is created when no redeployment is
    // pending.
    if (!core::RedeployPending())
        return;
    std::unique_ptr<platform::ServiceManager> manager = core::MakeServiceManager();
    core::ServiceControl control{*manager, platform::SystemClock()};
    core::ServiceGroups services{control, core::DefaultHealthProbes()};
    // The window lives on the stack, so it is destroyed when FullRedeploy returns.
    TUI_RestoreAndUpdate window(QString::fromStdString(core::InstallPath("image")));
    core::RedeployContext context{services, root.Db(), window, {}};
    core::FullRedeploy(context);
}

} // namespace gui
