/*
 * Shows the product title as a caption six points above the default font size, with the
 * installation folder beneath it, in a window that starts at 640 by 400.
 */
#include "gui/app/StartWindow.h"

#include <QLabel>
#include <QVBoxLayout>

namespace gui {

StartWindow::StartWindow(const QString& title, const QString& folder, QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(title);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* caption = new QLabel(title, central);
    // The object names "caption" and "folder" let these labels be found by name.
    caption->setObjectName("caption");
    QFont font = caption->font();
    font.setPointSize(font.pointSize() + 6);
    caption->setFont(font);
    layout->addWidget(caption);
    auto* where = new QLabel(QString::fromUtf8("安装目录：") + folder, central);
    where->setObjectName("folder");
    layout->addWidget(where);
    layout->addStretch();
    setCentralWidget(central);
    resize(640, 400);
}

} // namespace gui
