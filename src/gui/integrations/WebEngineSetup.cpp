/*
 * Sets the embedded web engine's flags through the environment and turns on shared OpenGL
 * contexts, which main does before creating QApplication.
 */
#include "gui/integrations/WebEngineSetup.h"

#include <QCoreApplication>
#include <QtGlobal>
#include <unistd.h>

namespace gui {

void PrepareWebEngine() {
    // An existing value is left untouched, so flags set outside the program win.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS")) {
        QByteArray flags = "--disable-background-networking --disable-component-update "
                           "--disable-domain-reliability --disable-sync --no-pings --dns-prefetch-disable";
        if (::geteuid() == 0)
            flags.prepend("--no-sandbox ");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

} // namespace gui
