#pragma once
// How the backup and restore workers reach their page: notification ids without data (the page reads
// the manager's values when one arrives) and calls that must run on the user-interface thread.

#include <functional>
#include <string>

namespace core {

// Notifications of the backup manager.
inline constexpr int kBackupMaximumChanged = 0x591;
inline constexpr int kBackupPositionChanged = 0x592;
inline constexpr int kBackupStatusChanged = 0x593;
inline constexpr int kBackupSizeChanged = 0x594;
inline constexpr int kBackupBusyOn = 0x595;
inline constexpr int kBackupBusyOff = 0x596;
inline constexpr int kBackupEnded = 0x597;
inline constexpr int kBackupStarted = 0x598;

// Notifications of the restore manager.
inline constexpr int kRestoreMaximumChanged = 0x599;
inline constexpr int kRestorePositionChanged = 0x59A;
inline constexpr int kRestoreEnded = 0x59B;
inline constexpr int kRestoreStarted = 0x59C;
inline constexpr int kRestoreStatusChanged = 0x59D;
inline constexpr int kRestoreSizeChanged = 0x59E;
inline constexpr int kRestoreBusyOn = 0x59F;
inline constexpr int kRestoreBusyOff = 0x5A0;

// The page's side. Both calls come from any thread and must not block.
class NotifyTarget {
public:
    virtual ~NotifyTarget() = default;
    // Queues the notification for the user-interface thread.
    virtual void Post(int id) = 0;
    // Queues a call for the user-interface thread.
    virtual void PostCall(std::function<void()> call) = 0;
};

// What the managers ask of the rest of the console when an operation ends. The application root
// fills these in; an empty one is skipped.
struct BackupHooks {
    std::function<void()> notifyLogPage;                // 0x7F5 to the backup and restore log page
    std::function<void()> refreshStatusPage;            // the status page, when it is open
    std::function<void()> closeWebOrganisationPage;     // when it is open
    std::function<void()> reloadWebAttributeGroup;      // when it is open
    std::function<void()> refreshOrganisation;          // the web application's organisation refresh call
    std::function<void(const std::string&)> openFolder; // the file explorer (default: the desktop)
    std::function<void(const std::string&)> openFile;   // a plain-text editor (default: the desktop)
};

} // namespace core
