#include "core/org/PasswordMode.h"

#include "core/app/TIMRoot.h"
#include "core/db/TEntity.h"

namespace core {

bool ReadPasswordMode(TIMRoot& root) {
    TMySqlDBFac& dir = root.Directory();
    if (!dir.Connect() || !dir.Exec().Query(dir.Sql().SelectPwdType()))
        return false;
    return IntOfText(root.Entity().ReadValue(1), 0) == 1;
}

} // namespace core
