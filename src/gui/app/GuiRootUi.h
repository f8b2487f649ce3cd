#pragma once
// The user-interface side of the application root: hosts pages in the main window, runs dialogs,
// keeps tool windows and delivers queued messages.

#include "core/app/RootUi.h"
#include "gui/app/PageRegistry.h"

#include <QPointer>
#include <map>

namespace gui {

class TFrmNimbraCfgMain;

class GuiRootUi : public core::RootUi {
public:
    GuiRootUi(core::TIMRoot& root, TFrmNimbraCfgMain& window, PageRegistry registry);
    ~GuiRootUi() override;

    void ShowDockedPage(core::PageId page) override;
    bool HasPage(core::PageId page) const override;
    void ReloadPage(core::PageId page) override;
    void ClosePage(core::PageId page) override;
    bool RunDialog(core::DialogId dialog, const std::string& argument) override;
    void ShowToolWindow(core::ToolWindowId window) override;
    void PostToMainWindow(int message, int wParam) override;
    void PostToBackupRestorePage(int message) override;
    void RefreshHeader() override;
    void ShowStatusPageSelected() override;
    void HideGuideAndShowStatus() override;
    void DropStatusPageFocus() override;
    void PressStatusRefresh() override;
    void SetEnterpriseSaveCaption(const std::string& caption) override;
    void RaiseToolWindows() override;
    void OpenUrl(const std::string& url) override;
    void RunOnUiThread(std::function<void()> call) override;

    QWidget* Page(core::PageId page) const;
    // How many times each dialog was opened (the tests look at this).
    int DialogRuns(core::DialogId dialog) const;

private:
    core::TIMRoot& root_;
    TFrmNimbraCfgMain& window_;
    PageRegistry registry_;
    std::map<core::PageId, QPointer<QWidget>> pages_;
    std::map<core::ToolWindowId, QPointer<QWidget>> toolWindows_;
    std::map<core::DialogId, int> dialogRuns_;
};

} // namespace gui
