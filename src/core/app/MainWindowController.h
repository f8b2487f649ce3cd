#pragma once
// The main window's logic: header, navigation, guide, information panel, load, keep-alive, closing.
// The window shows this state and forwards its events; it is told to repaint through Changed().

#include "core/app/Navigation.h"

#include <functional>
#include <map>
#include <string>

namespace core {

class TIMRoot;

struct Rgb {
    int red;
    int green;
    int blue;
    bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kGuideCurrentColour{255, 128, 0}; // orange, colour value 33023
inline constexpr Rgb kGuideOtherColour{128, 128, 128}; // grey, colour value 8421504

inline constexpr int kLoadTimerMs = 200;
inline constexpr int kKeepAliveTimerMs = 600000;

class MainWindowController {
public:
    explicit MainWindowController(TIMRoot& root);

    // Called whenever the state changed and the window should show it again.
    std::function<void()> Changed;

    // The creation steps: caption, tray hint, information panel, database state, factories, guide
    // panel, header, branding, LDAP settings and column map, customisation group hidden, status bar,
    // password item.
    void Create();

    // The window became visible. True when the load timer is to be started (first showing only).
    bool OnShown();
    // The load timer fired. True when the keep-alive timer is to be started.
    bool Load();
    // The keep-alive timer fired.
    void KeepAlive();

    void NavigationClicked(int tag);
    void SelectItem(int tag); // shows one item as selected, every other one as not
    void RefreshHeader();
    void RefreshHeaderMessage(); // message 5024
    void GuideStep(int step);    // message 5025
    void ShowGuidePanel(bool shown);
    // Message 2037, the tray's double-click and "打开主面板".
    void ShowMainPanel();
    // The status item selected and the status page shown.
    void ShowStatusPageSelected();
    void HideGuideAndShowStatus();
    // Asked before the window closes; true when it may close (then the root is to be released).
    bool ConfirmClose();

    void LoginLinkClicked();
    void ChangePasswordLinkClicked();
    void DownloadCentreClicked();

    // What the window shows.
    std::string caption;
    std::string enterpriseLabel = "Velto";
    std::string adminLabel;
    bool loginLinkVisible = true;
    bool changePasswordLinkVisible = false;
    bool guidePromptVisible = false;
    bool downloadLinkVisible = false;
    bool guidePanelShown = false;
    int guideStep = 0; // 0: no step marked yet
    std::string hotlineText;
    bool hotlineFromBranding = false;
    std::string statusBarText = "Welcome";
    std::string trayTitle;
    std::string trayHint;
    std::string trayIconPath; // empty: the built-in icon
    bool infoPanelVisible = true;
    bool infoPanelInFront = true; // in front of the docked pages
    std::string infoText;
    int selectedTag = -1;
    bool shownByUser = false;
    bool keepAliveRunning = false;

    bool ItemVisible(int tag) const;
    bool GroupVisible(const std::string& group) const;
    Rgb StepColour(int step) const;
    int NavigationWidth() const { return guidePanelShown ? 0 : 160; }
    int GuidePanelWidth() const { return guidePanelShown ? 136 : 0; }
    int ColumnWidth() const { return guidePanelShown ? 138 : 160; }

private:
    void Notify();
    void UpdateTrayHint();

    TIMRoot& root_;
    std::map<int, bool> itemVisible_;
    std::map<std::string, bool> groupVisible_;
};

// Texts of the main window.
namespace main_texts {
inline constexpr const char* kInitialising = "正在进行数据初始化,请稍后...";
inline constexpr const char* kDatabaseFailed = "数据库连接失败，请检查您的数据库配置是否正确！";
inline constexpr const char* kGuidePrompt = "您好！为了确保正常使用，请跟随本向导，完成以下3步操作。";
inline constexpr const char* kYourEnterprise = "您的企业";
inline constexpr const char* kNotSignedIn = "您还未登录，请使用\"超级管理员\"帐号 ";
inline constexpr const char* kAdminFormat = "管理员: %s";
inline constexpr const char* kHotlineWord = "热线";
inline constexpr const char* kPasswordDuringGuide = "请您在完成初始配置后再进行密码修改！";
inline constexpr const char* kExitQuestionFormat = "您确认退出%s?";
inline constexpr const char* kVersionFormat = "程序版本: %s";
} // namespace main_texts

} // namespace core
