#pragma once
// The logic of the storage folder dialog TUI_SetFilePath: the folder of the file-cabinet and
// offline-file servers, saved with both servers' configuration and a restart of both.

#include "core/app/Prompter.h"
#include "core/deploy/ServiceControl.h"

#include <functional>
#include <string>

namespace core {

namespace filepath_texts {
inline constexpr const char* kCaption = "配置文件路径";
inline constexpr const char* kNotice =
    "注意：请将原文件柜目录下所有文件，拷贝至新文件柜目录下，否则客户端将无法读取到之前的文件。";
inline constexpr const char* kPrompt = "请选择文件柜文件，离线文件存放的路径：";
inline constexpr const char* kOpenPrevious = "查看原文件柜目录";
inline constexpr const char* kBrowse = "浏览";
inline constexpr const char* kSave = "保存";
inline constexpr const char* kClose = "关闭";
inline constexpr const char* kPathMissing = "您输入的路径不存在！";
inline constexpr const char* kBadPath = "请输入正确的路径！";
inline constexpr const char* kSaveFailed = "保存配置失败！";
inline constexpr const char* kFileArkFailed = "修改文件柜配置失败！";
inline constexpr const char* kOfflineFailed = "修改离线文件配置失败！";
inline constexpr const char* kRestarting = "正在重启文件柜服务器，请稍候......";
} // namespace filepath_texts

struct FilePathView {
    std::string folder;
    std::string tip;
    bool tipVisible = false;
    bool closed = false;
};

class FilePathController {
public:
    static constexpr int kWaitSeconds = 30;

    FilePathController(Prompter& prompter, ServiceControl& services);

    // The dialog is shown: the stored folder is remembered and put into the field.
    void OnShow();
    // The folder dialog chose a folder.
    void Choose(const std::string& folder);
    // "查看原文件柜目录": the folder stored when the dialog opened, through `open`.
    void OpenPreviousFolder(const std::function<void(const std::string&)>& open);
    // "保存"; true when saved and the dialog closed.
    bool Save();

    FilePathView& Fields() { return view_; }
    const FilePathView& View() const { return view_; }
    const std::string& PreviousFolder() const { return previous_; }
    std::function<void()> changed;

private:
    Prompter& prompter_;
    ServiceControl& services_;
    FilePathView view_;
    std::string previous_;
};

} // namespace core
