// IMConfigMgr: the server management centre. It interprets no command-line arguments.

#include "core/app/LaunchGate.h"
#include "core/app/ProcessState.h"
#include "core/app/ProductTexts.h"
#include "core/app/TIMRoot.h"
#include "gui/app/AppRunner.h"
#include "gui/app/SingleInstance.h"
#include "gui/integrations/WebEngineSetup.h"

#include <QApplication>

int main(int argc, char** argv) {
    // Qt needs the arguments for its own platform options; the console reads none of them.
    gui::PrepareWebEngine();
    QApplication app(argc, argv);
    core::ResetSignIn();
    if (gui::FindRunningInstance() != gui::RunningInstance::None)
        return 0;
    QApplication::setApplicationName(QString::fromUtf8(core::texts::kProductName));
    QApplication::setQuitOnLastWindowClosed(false);
    return gui::RunConsole(app);
}
