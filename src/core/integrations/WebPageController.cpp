/*
 * Keeps the panel state of one embedded web page. Each load timer tick brings the loading panel
 * forward and builds the URL through GetPageURL, while the browser's completion and failure
 * callbacks decide whether the page or the failure text shows. guideDone_ hides the organisation
 * guide bar once GuideNext has run. RecordOrgGuideIndex writes the guide index, choosing between
 * insert and update.
 */
#include "core/integrations/WebPageController.h"

#include "core/app/ProcessState.h"
#include "core/app/TIMRoot.h"

namespace core {

WebPageController::WebPageController(TIMRoot& root, const WebPageInfo& info) : root_(root), info_(info) {}

std::string WebPageController::OnLoadTimer() {
    // The loading panel comes forward on every tick, so after a reload, failures again show the
    // failure text instead of leaving the browser's page in front.
    loadingInFront_ = true;
    std::string url = GetPageURL(root_, info_);
    loadingText_ = url.empty() ? kWebLoadFailedText : kWebLoadingText;
    return url;
}

void WebPageController::OnLoadCompleted() {
    loadingInFront_ = false;
}

void WebPageController::OnLoadFailed() {
    // Once the page is shown, a navigation inside it that fails shows the browser's own error page.
    if (!loadingInFront_)
        return;
    loadingText_ = kWebLoadFailedText;
}

bool WebPageController::GuideBarVisible() const {
    // GuideMode is process-wide state, while guideDone_ belongs to this controller alone.
    return info_.page == PageId::WebOrganisation && GuideMode() && !guideDone_;
}

bool WebPageController::GuideNext() {
    if (!GuideBarVisible())
        return false;
    // Step 3 is posted and the bar hidden even when recording fails; the return value only reports
    // the recording.
    bool recorded = RecordOrgGuideIndex(root_, 2);
    root_.PostGuideStep(3);
    guideDone_ = true;
    return recorded;
}

void WebPageController::OpenSmsSetup() {
    root_.ShowToolWindow(ToolWindowId::SmsSetup);
}

void WebPageController::OpenVideoConference() {
    root_.ShowToolWindow(ToolWindowId::VideoConference);
}

bool RecordOrgGuideIndex(TIMRoot& root, int index) {
    try {
        TMySqlDBFac& dir = root.Directory();
        // The select must succeed before IsEmpty reads its result. No row leads to an insert, and
        // an existing row leads to an update.
        if (!dir.Connect() || !dir.Exec().Query(dir.Sql().SelectOrgGuide()))
            return false;
        bool none = root.Entity().IsEmpty();
        std::string statement = none ? dir.Sql().InsertOrgGuide(index) : dir.Sql().UpdateOrgGuide(index);
        return dir.Exec().ExecSql(statement);
    } catch (...) {
        return false;
    }
}

} // namespace core
