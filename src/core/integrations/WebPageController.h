#pragma once
// The logic of one embedded web page: its loading and page panels, the load timer's tick, and the
// extras of the organisation page (guide button) and the application centre (tool windows).

#include "core/integrations/WebPages.h"

#include <string>

namespace core {

class TIMRoot;

class WebPageController {
public:
    // The page starts with the loading panel in front and the loading text.
    WebPageController(TIMRoot& root, const WebPageInfo& info);

    const WebPageInfo& Info() const { return info_; }
    bool LoadingInFront() const { return loadingInFront_; }
    const std::string& LoadingText() const { return loadingText_; }

    // The load timer fired: the loading panel comes to the front and the page's URL is built. Returns
    // the URL to navigate to, or "" after setting the failure text.
    std::string OnLoadTimer();
    // The embedded browser finished the document or a download: the page panel comes to the front.
    void OnLoadCompleted();
    // The embedded browser could not load the page: while the loading panel is in front it stays there
    // with the failure text; a page already shown stays shown.
    void OnLoadFailed();

    // The organisation page's guide bar: visible while the first-run guide is active.
    bool GuideBarVisible() const;
    // "下一步" of the guide bar: records guide index 2, posts guide step 3 and hides the bar. True when
    // the index was recorded.
    bool GuideNext();

    // The application centre's buttons.
    void OpenSmsSetup();
    void OpenVideoConference();

private:
    TIMRoot& root_;
    const WebPageInfo& info_;
    bool loadingInFront_ = true;
    std::string loadingText_ = kWebLoadingText;
    bool guideDone_ = false;
};

// The organisation guide's index in the directory database (inserted when there is none yet).
bool RecordOrgGuideIndex(TIMRoot& root, int index);

} // namespace core
