/*
 * Fills the page registry with factories for the backup history page and for the backup and
 * restore windows. Each factory builds a new widget from the root on every call, and the two
 * windows also get their owner.
 */
#include "gui/backup/BackupRegistry.h"

#include "gui/app/TFrmNimbraCfgMain.h"
#include "gui/backup/TUI_DataBackMgr.h"
#include "gui/backup/TUI_DataBackup.h"
#include "gui/backup/TUI_DataRestore.h"

namespace gui {

void RegisterBackupWidgets(PageRegistry& registry) {
    registry.pages[core::PageId::BackupRestore] = [](core::TIMRoot& root) -> QWidget* {
        return new TUI_DataBackMgr(root);
    };
    registry.toolWindows[core::ToolWindowId::Backup] = [](core::TIMRoot& root, TFrmNimbraCfgMain* owner) {
        return new TUI_DataBackup(root, owner);
    };
    registry.toolWindows[core::ToolWindowId::Restore] = [](core::TIMRoot& root, TFrmNimbraCfgMain* owner) {
        return new TUI_DataRestore(root, owner);
    };
}

} // namespace gui
