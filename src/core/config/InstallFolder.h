#pragma once
// The installation folder every relative path of the suite is resolved against.

#include <string>
#include <string_view>

namespace core {

// The installation folder, always ending with '/'. At first use it is $IMCFG_ROOT when that is set,
// else the folder of the running executable.
std::string InstallFolder();

// Points the process at another installation folder (imcfg --root, tests). A trailing '/' is added.
void SetInstallFolder(std::string folder);

// A relative path written with backslashes ("xampp\htdocs\xms\www\conf\") in native form.
std::string NativePath(std::string_view path);

// Installation folder + relative path (native form). When the path does not exist as spelled, an
// existing file or folder whose names differ only in letter case is used instead, so that
// "DBConfig.DB" finds "DBConfig.db"; otherwise the path as spelled.
std::string InstallPath(std::string_view relative);

// Same lookup below any base folder.
std::string ResolvePathIgnoringCase(const std::string& base, std::string_view relative);

// The folder with a trailing '/' added when missing.
std::string WithTrailingSlash(std::string folder);

} // namespace core
