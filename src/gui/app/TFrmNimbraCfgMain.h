#pragma once
// The console's main window: header, grouped navigation, guide panel, page area, status bar, tray.

#include "core/app/MainWindowController.h"

#include <QMainWindow>
#include <QMap>
#include <QTimer>

class QLabel;
class QStackedWidget;
class QSystemTrayIcon;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace core {
class TIMRoot;
}

namespace gui {

class Endpoint;

class TFrmNimbraCfgMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmNimbraCfgMain(core::TIMRoot& root, QWidget* parent = nullptr);
    ~TFrmNimbraCfgMain() override;

    core::MainWindowController& Controller() { return controller_; }

    // Docks a page into the page area (it stays alive) and puts it in front.
    void DockPage(QWidget* page);
    // Handles a window message number (queued calls and other programs).
    void HandleMessage(int message, int wParam);
    // Queues a message to this window.
    void PostMessage(int message, int wParam);

    // Navigation by tag, as a click on the item.
    void ClickItem(int tag);

    // For the tests and the page host.
    QTreeWidget* Navigation() const { return navigation_; }
    QLabel* InfoPanel() const { return infoPanel_; }
    QWidget* FrontPage() const;
    QLabel* StepLabel(int step, int line) const;
    QSystemTrayIcon* Tray() const { return tray_; }
    QTimer& LoadTimer() { return loadTimer_; }
    QTimer& KeepAliveTimer() { return keepAliveTimer_; }
    void SetCloseConfirmed(bool confirmed) { closeConfirmed_ = confirmed; }

    // Emitted once the window has closed and the root was released.
    Q_SIGNAL void Closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildHeader(QWidget* header);
    void BuildNavigation();
    void BuildGuidePanel();
    void BuildTray();
    void ShowState();
    void ShowMainPanel();

    core::TIMRoot& root_;
    core::MainWindowController controller_;
    QLabel* enterpriseLabel_ = nullptr;
    QLabel* adminLabel_ = nullptr;
    QLabel* loginLink_ = nullptr;
    QLabel* passwordLink_ = nullptr;
    QLabel* guidePrompt_ = nullptr;
    QLabel* downloadLink_ = nullptr;
    QLabel* hotline_ = nullptr;
    QWidget* guidePanel_ = nullptr;
    QLabel* stepLabels_[3][2] = {};
    QWidget* column_ = nullptr;
    QTreeWidget* navigation_ = nullptr;
    QMap<int, QTreeWidgetItem*> items_;
    QStackedWidget* pageArea_ = nullptr;
    QLabel* infoPanel_ = nullptr;
    QLabel* statusText_ = nullptr;
    QSystemTrayIcon* tray_ = nullptr;
    QTimer loadTimer_;
    QTimer keepAliveTimer_;
    Endpoint* endpoint_ = nullptr;
    bool closeConfirmed_ = false;
    bool released_ = false;
    bool loadStarted_ = false;
};

} // namespace gui
