#include "gui/backup/BackupRegistry.h"

namespace gui {

void RegisterBackupWidgets(PageRegistry&) {}

} // namespace gui
