#pragma once
// The reseller's branding: product name, short enterprise name, web address, hotline and icon.

#include <string>

namespace core {

class TKV_OEMMgr {
public:
    // Built-in values; the folder is the installation's OEM/ folder, the hotline the vendor's.
    TKV_OEMMgr();

    // Reads OEM/KV_OEM.Cfg. True when its [OEMConfig] section holds at least one key. The temporary
    // file it goes through is always removed. The caller sets the application title when loaded and
    // the product name is not empty.
    bool LoadBranding();

    std::string MainIconPath() const { return folder_ + mainIconFile_; }

    bool Loaded() const { return loaded_; }
    const std::string& ProductName() const { return productName_; }
    const std::string& EntName() const { return entName_; }
    const std::string& EntRefName() const { return entRefName_; }
    const std::string& CompanyUrl() const { return companyUrl_; }
    const std::string& TelPhone() const { return telPhone_; }
    const std::string& AboutLogoFile() const { return aboutLogoFile_; }
    const std::string& MainIconFile() const { return mainIconFile_; }
    const std::string& FileName() const { return fileName_; }
    const std::string& Folder() const { return folder_; }

private:
    bool loaded_ = false;
    std::string fileName_;
    std::string folder_;
    std::string productName_;
    std::string entName_;
    std::string entRefName_;
    std::string companyUrl_;
    std::string telPhone_;
    std::string aboutLogoFile_;
    std::string mainIconFile_;
};

} // namespace core
