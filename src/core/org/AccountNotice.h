#pragma once
// The notice with the built-in super administrator account, and its copy on the desktop.

#include <string>
#include <vector>

namespace core {

class TIMRoot;

// Lines the notice window shows.
std::vector<std::string> AccountNoticeLines();
// The four lines saved to the desktop.
std::vector<std::string> AccountNoticeFileLines();

// "Velto超级管理员账户及说明.txt", or with the branded short enterprise name.
std::string AccountNoticeFileName(const TIMRoot& root);

// Closing the notice: the guide's first step when guide mode is on, then the file saved into the
// desktop folder (GBK, CR LF; nothing when the folder does not exist). Errors are ignored.
void CloseAccountNotice(TIMRoot& root, const std::string& desktopFolder);

} // namespace core
