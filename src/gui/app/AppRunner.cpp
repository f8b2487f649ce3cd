/*
 * Runs the console. RunConsole builds the root and lets the launch gate decide whether to go on,
 * offering it the redeployment and the configuration wizard. Only after that does it hand the root
 * to a ConsoleSession, which owns the main window and its page host. The session tears down in a
 * set order: the UI is detached from the root and destroyed, then the root, and the main window
 * last.
 */
#include "gui/app/AppRunner.h"

#include "core/app/LaunchGate.h"
#include "core/app/TIMRoot.h"
#include "gui/app/GuiRootUi.h"
#include "gui/app/PageRegistry.h"
#include "gui/app/QtPrompter.h"
#include "gui/app/SingleInstance.h"
#include "gui/app/TFrmNimbraCfgMain.h"
#include "gui/deploy/TUI_RestoreAndUpdate.h"

#include <QApplication>
#include <functional>
#include <memory>

namespace gui {

namespace {

// The redeployment after an overwrite installation, with its progress window.
std::function<void()> RedeploymentRunner(core::TIMRoot& root) {
    return [&root] { RunFullRedeploy(root); };
}

} // namespace

ConsoleSession::ConsoleSession(std::unique_ptr<core::TIMRoot> root, PageRegistry registry)
    : root_(std::move(root)) {
    window_ = std::make_unique<TFrmNimbraCfgMain>(*root_);
    ui_ = std::make_unique<GuiRootUi>(*root_, *window_, std::move(registry));
    root_->AttachUi(ui_.get());
    // Closing the window releases the UI and root at once. The window is the connection's context,
    // so the connection goes away with it.
    QObject::connect(window_.get(), &TFrmNimbraCfgMain::Closed, window_.get(), [this] { Release(); });
}

ConsoleSession::~ConsoleSession() {
    // Release does nothing once root_ is empty, so running it a second time here is harmless; the
    // window is reset only after the UI and root are gone.
    Release();
    window_.reset();
}

void ConsoleSession::Release() {
    if (!root_)
        return;
    // The root is told to drop the UI before the UI is destroyed, so the root no longer holds its
    // pointer by then.
    root_->AttachUi(nullptr);
    ui_.reset();
    root_.reset();
}

int RunConsole(QApplication& app) {
    QtPrompter prompter;
    auto root = std::make_unique<core::TIMRoot>(prompter);
    // The application name changes only when branding is loaded and has a non-empty product name.
    if (root->Branding().Loaded() && !root->Branding().ProductName().empty())
        QApplication::setApplicationName(QString::fromStdString(root->Branding().ProductName()));

    PageRegistry registry = DefaultPageRegistry();
    auto wizard = registry.dialogs.find(core::DialogId::ConfigWizard);
    std::function<bool()> runWizard;
    // Without a registered wizard dialog, runWizard stays empty and is passed to DecideLaunch that
    // way.
    if (wizard != registry.dialogs.end())
        runWizard = [&] {
            // A second start while the wizard is open ends silently.
            Endpoint inWizard(QString::fromUtf8(kWizardEndpoint), [](int) {});
            // The wizard runs with no parent window and an empty argument. The lambda uses root by
            // reference, so it can only run before root is moved into the session.
            return wizard->second(*root, std::string(), nullptr);
        };
    bool allowed = core::DecideLaunch(RedeploymentRunner(*root), runWizard);
    if (!allowed)
        return 0;

    ConsoleSession session(std::move(root), std::move(registry));
    TFrmNimbraCfgMain& window = session.Window();
    // Prompts raised before this point have no parent window.
    prompter.SetParent(&window);
    // Connected after the session's own release, so the root is gone when the loop ends.
    QObject::connect(&window, &TFrmNimbraCfgMain::Closed, &app, [] { QApplication::quit(); });
    window.show();
    window.raise();
    window.activateWindow();
    return app.exec();
}

} // namespace gui
