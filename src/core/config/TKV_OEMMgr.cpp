/*
 * Loads the reseller's branding from the compressed file in the OEM folder. The file is inflated
 * into a temporary file, which is parsed as INI, and the [OEMConfig] values are copied into the
 * manager's fields. The constructor sets built-in texts and the vendor hotline. Once the file
 * exists, LoadBranding overwrites every field it reads, even when loading fails.
 */
#include "core/config/TKV_OEMMgr.h"

#include "core/app/ProductTexts.h"
#include "core/app/SuiteCommon.h"
#include "core/config/ConfigCatalogue.h"
#include "core/config/ConfigStore.h"
#include "core/config/Guid.h"
#include "core/config/IniFile.h"
#include "core/config/InstallFolder.h"
#include "platform/AtomicFile.h"
#include "platform/Files.h"

namespace core {
namespace {

constexpr const char* kSection = "OEMConfig";

// Removes the temporary file however the load ends.
class TempFileGuard {
public:
    // Also removes any file already at that path, so the load starts from a fresh temporary file.
    explicit TempFileGuard(std::string path) : path_(std::move(path)) { platform::RemoveFile(path_); }
    ~TempFileGuard() { platform::RemoveFile(path_); }
    TempFileGuard(const TempFileGuard&) = delete;
    TempFileGuard& operator=(const TempFileGuard&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace

TKV_OEMMgr::TKV_OEMMgr()
    : fileName_(cfg::kOemFile), folder_(InstallPath(cfg::kOemFolder)), productName_(texts::kProductName),
      entName_(texts::kEnterpriseEditionName), entRefName_(texts::kShortEnterpriseName),
      telPhone_(ReadConfig(cfg::VendorHotline)) {
    // Ensures that folder_ joined with a file name forms a path.
    folder_ = WithTrailingSlash(folder_);
}

bool TKV_OEMMgr::LoadBranding() {
    loaded_ = false;
    std::string path = folder_ + fileName_;
    if (!platform::FileExists(path))
        return false;
    // Each call gets a new name, so concurrent loads do not share a temporary file.
    TempFileGuard temp(TempConfigFileName(folder_));
    IniDocument ini;
    try {
        auto bytes = platform::ReadFileBytes(path);
        std::string text;
        // Reading, inflating and writing must all succeed before the text is parsed; otherwise ini
        // stays empty.
        if (bytes && DecompressStream(*bytes, text) && platform::WriteFileAtomic(temp.path(), text)) {
            if (auto doc = LoadIniFile(temp.path()))
                ini = std::move(*doc);
        }
    } catch (...) {
        // A file that cannot be read leaves the branding unloaded.
    }
    // Needs at least one key with a non-empty name; a section that holds only blanks does not
    // count.
    loaded_ = !ini.Keys(kSection).empty();
    // A missing key gives "", which replaces the built-in value. A file holding only ProductName
    // therefore clears the hotline.
    auto read = [&](const char* key) { return ini.Value(kSection, key).value_or(std::string()); };
    productName_ = read("ProductName");
    entName_ = read("EntName");
    entRefName_ = read("EntRefName");
    companyUrl_ = read("CompanyURL");
    telPhone_ = read("TelPhone");
    aboutLogoFile_ = read("PIC_AboutLogo");
    mainIconFile_ = read("PIC_MainIcon");
    return loaded_;
}

} // namespace core
