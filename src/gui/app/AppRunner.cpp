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

int RunConsole(QApplication& app) {
    QtPrompter prompter;
    auto root = std::make_unique<core::TIMRoot>(prompter);
    if (root->Branding().Loaded() && !root->Branding().ProductName().empty())
        QApplication::setApplicationName(QString::fromStdString(root->Branding().ProductName()));

    PageRegistry registry = DefaultPageRegistry();
    auto wizard = registry.dialogs.find(core::DialogId::ConfigWizard);
    std::function<bool()> runWizard;
    if (wizard != registry.dialogs.end())
        runWizard = [&] {
            // A second start while the wizard is open ends silently.
            Endpoint inWizard(QString::fromUtf8(kWizardEndpoint), [](int) {});
            return wizard->second(*root, std::string(), nullptr);
        };
    bool allowed = core::DecideLaunch(RedeploymentRunner(*root), runWizard);
    if (!allowed)
        return 0;

    auto window = std::make_unique<TFrmNimbraCfgMain>(*root);
    prompter.SetParent(window.get());
    GuiRootUi ui(*root, *window, std::move(registry));
    root->AttachUi(&ui);
    QObject::connect(window.get(), &TFrmNimbraCfgMain::Closed, &app, [&] {
        root->AttachUi(nullptr);
        root.reset();
        QApplication::quit();
    });
    window->show();
    window->raise();
    window->activateWindow();
    int rc = app.exec();
    if (root)
        root->AttachUi(nullptr);
    return rc;
}

} // namespace gui
