/*
 * Builds a plain page for a navigation item with no real page: a bold caption from the page id's
 * caption, four points above the default size, over a fixed notice, with a stretch keeping both at
 * the top.
 */
#include "gui/app/PlaceholderPage.h"

#include <QLabel>
#include <QVBoxLayout>

namespace gui {

PlaceholderPage::PlaceholderPage(core::PageId page, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QString::fromStdString(core::PageCaption(page)), this);
    // The object name lets the title label be found by name.
    title->setObjectName("caption");
    QFont f = title->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    title->setFont(f);
    layout->addWidget(title);
    layout->addWidget(new QLabel(QStringLiteral("此功能在当前版本中尚未提供。"), this));
    layout->addStretch(1);
}

} // namespace gui
