/*
 * Gives the core root its view of the GUI. Pages and tool windows are made on demand from the
 * registry, cached in QPointer slots keyed by id, and reached again through those slots. Messages
 * and button presses for pages go through Qt's meta-object system by method or object name, so
 * nothing happens when a page lacks that member. RunOnUiThread and the posting methods keep calls
 * from other threads on the main window's thread.
 */
#include "gui/app/GuiRootUi.h"

#include "core/app/TIMRoot.h"
#include "gui/app/PlaceholderPage.h"
#include "gui/app/TFrmNimbraCfgMain.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMetaObject>
#include <QPushButton>
#include <QThread>
#include <QUrl>

namespace gui {

GuiRootUi::GuiRootUi(core::TIMRoot& root, TFrmNimbraCfgMain& window, PageRegistry registry)
    : root_(root), window_(window), registry_(std::move(registry)) {}

GuiRootUi::~GuiRootUi() {
    // A QPointer is null once its widget has been destroyed elsewhere, and deleting null does
    // nothing, so widgets that are already gone are skipped.
    for (auto& [id, page] : pages_)
        delete page.data();
    for (auto& [id, w] : toolWindows_)
        delete w.data();
}

void GuiRootUi::ShowDockedPage(core::PageId page) {
    QPointer<QWidget>& slot = pages_[page];
    // The page is made once and reused. If it was destroyed, the slot is null again and a fresh
    // page is made. An id without a maker gets a placeholder page.
    if (!slot) {
        auto maker = registry_.pages.find(page);
        slot = maker != registry_.pages.end() ? maker->second(root_) : new PlaceholderPage(page);
        slot->setObjectName(QString::fromStdString("page:" + core::PageCaption(page)));
    }
    window_.DockPage(slot);
}

bool GuiRootUi::HasPage(core::PageId page) const {
    auto it = pages_.find(page);
    // A slot whose widget has been destroyed counts as no page.
    return it != pages_.end() && it->second;
}

void GuiRootUi::ReloadPage(core::PageId page) {
    // Reload is called by name, at once and on this thread; a page without such a member is not
    // reloaded.
    if (QWidget* w = Page(page))
        QMetaObject::invokeMethod(w, "Reload", Qt::DirectConnection);
}

void GuiRootUi::ClosePage(core::PageId page) {
    auto it = pages_.find(page);
    if (it == pages_.end())
        return;
    // The entry is erased as well, so the next ShowDockedPage makes a new page.
    delete it->second.data();
    pages_.erase(it);
}

QWidget* GuiRootUi::Page(core::PageId page) const {
    auto it = pages_.find(page);
    return it == pages_.end() ? nullptr : it->second.data();
}

bool GuiRootUi::RunDialog(core::DialogId dialog, const std::string& argument) {
    // The run is counted before the lookup, so two calls for an unregistered dialog both return
    // false yet leave DialogRuns at 2.
    ++dialogRuns_[dialog];
    auto runner = registry_.dialogs.find(dialog);
    if (runner == registry_.dialogs.end())
        return false;
    // The dialog gets the main window as its parent, and its result is the runner's result.
    return runner->second(root_, argument, &window_);
}

int GuiRootUi::DialogRuns(core::DialogId dialog) const {
    auto it = dialogRuns_.find(dialog);
    return it == dialogRuns_.end() ? 0 : it->second;
}

void GuiRootUi::ShowToolWindow(core::ToolWindowId window) {
    QPointer<QWidget>& slot = toolWindows_[window];
    if (!slot) {
        auto maker = registry_.toolWindows.find(window);
        // An id without a maker opens nothing.
        if (maker == registry_.toolWindows.end())
            return;
        slot = maker->second(root_, &window_);
    }
    // Brought to the front when opened again, restored first when it was minimised.
    slot->setWindowState(slot->windowState() & ~Qt::WindowMinimized);
    slot->show();
    slot->raise();
    slot->activateWindow();
}

void GuiRootUi::RunOnUiThread(std::function<void()> call) {
    // On the window's thread the call runs now. From any other thread it is queued to the window's
    // event loop and runs later, after this method returns.
    if (QThread::currentThread() == window_.thread())
        call();
    else
        QMetaObject::invokeMethod(&window_, std::move(call), Qt::QueuedConnection);
}

void GuiRootUi::PostToMainWindow(int message, int wParam) {
    window_.PostMessage(message, wParam);
}

void GuiRootUi::PostToBackupRestorePage(int message) {
    // The message is queued, so the page handles it after the current event; nothing is sent while
    // the page does not exist.
    if (QWidget* page = Page(core::PageId::BackupRestore))
        QMetaObject::invokeMethod(page, "HandleMessage", Qt::QueuedConnection, Q_ARG(int, message));
}

void GuiRootUi::RefreshHeader() {
    window_.Controller().RefreshHeader();
}

void GuiRootUi::ShowStatusPageSelected() {
    window_.Controller().ShowStatusPageSelected();
}

void GuiRootUi::HideGuideAndShowStatus() {
    window_.Controller().HideGuideAndShowStatus();
}

void GuiRootUi::DropStatusPageFocus() {
    // Focus moves to the status page widget itself.
    if (QWidget* page = Page(core::PageId::Status))
        page->setFocus();
}

void GuiRootUi::PressStatusRefresh() {
    // The button is found by object name, and click() emits its signals at once as a real press
    // would; a missing page or button does nothing.
    if (QWidget* page = Page(core::PageId::Status))
        if (auto* button = page->findChild<QPushButton*>("Btn_refStatus"))
            button->click();
}

void GuiRootUi::SetEnterpriseSaveCaption(const std::string& caption) {
    // The button is found by object name as above, and only its caption changes.
    if (QWidget* page = Page(core::PageId::Enterprise))
        if (auto* button = page->findChild<QPushButton*>("Btn_Save"))
            button->setText(QString::fromStdString(caption));
}

void GuiRootUi::RaiseToolWindows() {
    // Tool windows are raised first and visible modal windows after them, so the modal ones end up
    // on top.
    for (core::ToolWindowId id :
         {core::ToolWindowId::Restore, core::ToolWindowId::Backup, core::ToolWindowId::AccountNotice}) {
        auto it = toolWindows_.find(id);
        if (it != toolWindows_.end() && it->second && it->second->isVisible())
            it->second->raise();
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isModal())
            w->raise();
}

void GuiRootUi::OpenUrl(const std::string& url) {
    // The system's handler opens the link, and whether it succeeded is not reported.
    QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

} // namespace gui
