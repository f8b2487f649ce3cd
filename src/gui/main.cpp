// IMConfigMgr: the server management centre. It interprets no command-line arguments.

#include "core/app/ProductTexts.h"
#include "core/config/InstallFolder.h"
#include "core/config/TKV_OEMMgr.h"
#include "gui/app/StartWindow.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QString title = QString::fromUtf8(core::texts::kProductName);
    core::TKV_OEMMgr oem;
    if (oem.LoadBranding() && !oem.ProductName().empty())
        title = QString::fromStdString(oem.ProductName());
    QApplication::setApplicationName(title);
    gui::StartWindow window(title, QString::fromStdString(core::InstallFolder()));
    window.show();
    return app.exec();
}
