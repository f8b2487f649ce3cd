/*
 * Records the UI calls tests check. Shown pages, run dialogs, posted messages and opened URLs are
 * recorded, while status-page selections and focus drops are counted. Every other call does
 * nothing. A test sets dialogAnswer beforehand and reads the public fields afterwards.
 */
#pragma once
// A RootUi for tests: records the pages, dialogs, messages and addresses it is asked for.

#include "core/app/RootUi.h"

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class FakeRootUi : public core::RootUi {
public:
    void ShowDockedPage(core::PageId page) override { shown.push_back(page); }
    // No page is ever reported as open.
    bool HasPage(core::PageId) const override { return false; }
    void ReloadPage(core::PageId) override {}
    void ClosePage(core::PageId) override {}
    bool RunDialog(core::DialogId dialog, const std::string&) override {
        dialogs.push_back(dialog);
        // Every dialog gets the same answer, whatever its text.
        return dialogAnswer;
    }
    void ShowToolWindow(core::ToolWindowId) override {}
    void PostToMainWindow(int message, int wParam) override { posted.emplace_back(message, wParam); }
    void PostToBackupRestorePage(int) override {}
    void RefreshHeader() override {}
    void ShowStatusPageSelected() override { ++statusPageShows; }
    void HideGuideAndShowStatus() override {}
    void DropStatusPageFocus() override { ++focusDrops; }
    void PressStatusRefresh() override {}
    void SetEnterpriseSaveCaption(const std::string&) override {}
    void RaiseToolWindows() override {}
    void OpenUrl(const std::string& url) override { urls.push_back(url); }

    std::vector<core::PageId> shown;
    std::vector<core::DialogId> dialogs;
    std::vector<std::pair<int, int>> posted;
    std::vector<std::string> urls;
    int focusDrops = 0;
    int statusPageShows = 0;
    bool dialogAnswer = false;
};

} // namespace testsupport
