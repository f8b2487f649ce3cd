/*
 * Drives the storage folder dialog. OnShow remembers the stored folder, Choose and the field
 * change the candidate, and Save validates it, stores it, rewrites the configuration of both file
 * servers and restarts them. The view and `changed` let the UI show progress and close the dialog.
 */
#include "core/deploy/FilePathController.h"

#include "core/config/ConfigStore.h"
#include "core/deploy/ServiceRegistry.h"
#include "core/deploy/XmlWriters.h"
#include "core/util/TextUtil.h"
#include "platform/Files.h"

namespace core {

FilePathController::FilePathController(Prompter& prompter, ServiceControl& services)
    : prompter_(prompter), services_(services) {}

void FilePathController::OnShow() {
    view_.tipVisible = false;
    // `previous_` keeps the folder as it was when the dialog opened, even after the person picks
    // another one.
    previous_ = ReadConfig(cfg::WjgFilePath);
    view_.folder = previous_;
}

void FilePathController::Choose(const std::string& folder) {
    // An empty choice, such as a cancelled folder dialog, leaves the field as it was.
    if (!folder.empty())
        view_.folder = folder;
}

void FilePathController::OpenPreviousFolder(const std::function<void(const std::string&)>& open) {
    // An empty stored folder, or one that no longer exists, gives the missing-path error instead
    // of calling `open`.
    if (!previous_.empty() && platform::DirectoryExists(previous_)) {
        if (open)
            open(previous_);
    } else {
        prompter_.Error(filepath_texts::kPathMissing);
    }
}

bool FilePathController::Save() {
    // Surrounding blanks are trimmed before the check, and the trimmed text is what gets stored.
    std::string folder(TrimBlanks(view_.folder));
    if (folder.empty() || !platform::DirectoryExists(folder)) {
        prompter_.Error(filepath_texts::kBadPath);
        return false;
    }
    // The folder is stored before the server configurations are written. A later failure leaves
    // the new folder saved.
    if (!WriteConfig(cfg::WjgFilePath, folder)) {
        prompter_.Error(filepath_texts::kSaveFailed);
        return false;
    }
    if (!WriteFtpServerConfig(std::string(services::kFileArkServer))) {
        prompter_.Error(filepath_texts::kFileArkFailed);
        return false;
    }
    if (!WriteFtpServerConfig(std::string(services::kOfflineServer))) {
        prompter_.Error(filepath_texts::kOfflineFailed);
        return false;
    }
    view_.tip = filepath_texts::kRestarting;
    view_.tipVisible = true;
    if (changed)
        changed();
    // Both servers stop before either starts. The service results are ignored.
    for (std::string_view name : {services::kFileArkServer, services::kOfflineServer})
        services_.StartOrStopService(std::string(name), false, kWaitSeconds);
    for (std::string_view name : {services::kFileArkServer, services::kOfflineServer})
        services_.StartOrStopService(std::string(name), true, kWaitSeconds);
    view_.closed = true;
    if (changed)
        changed();
    return true;
}

} // namespace core
