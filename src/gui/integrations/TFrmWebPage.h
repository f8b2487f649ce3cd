#pragma once
// One embedded web administration page: a loading panel and the web view, with the extras of the
// organisation page and the application centre.

#include "core/integrations/WebPageController.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;
class QWebEngineView;
class QWebEngineDownloadRequest;

namespace gui {

class TFrmWebPage : public QWidget {
    Q_OBJECT
public:
    TFrmWebPage(core::TIMRoot& root, const core::WebPageInfo& info, QWidget* parent = nullptr);

    core::WebPageController& Controller() { return controller_; }
    QLabel* LoadingLabel() const { return loadingText_; }
    // The web view, created at the first navigation (nullptr before).
    QWebEngineView* View() const { return view_; }
    // True while the loading panel is in front.
    bool LoadingInFront() const;
    QTimer* LoadTimer() const { return loadTimer_; }

    // Navigates again (after a restore, or when the page is asked to reload).
    Q_INVOKABLE void Reload();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnLoadTimer();
    void OnLoadFinished(bool ok);
    void OnDownload(QWebEngineDownloadRequest* download);
    void ShowPanels();
    void EnsureView();

    core::WebPageController controller_;
    QStackedWidget* stack_;
    QWidget* loadingPanel_;
    QLabel* loadingText_;
    QWebEngineView* view_ = nullptr;
    QTimer* loadTimer_;
    QWidget* guideBar_ = nullptr;
};

} // namespace gui
