#pragma once
// How the group page asks for a new owner: the user picker "人员选择" shown with a room's members.

#include "core/db/DbRecords.h"

#include <string>

namespace core {

class UserPicker {
public:
    virtual ~UserPicker() = default;
    // Shows the picker with the member JIDs (one per line; every active user of the enterprise when
    // empty). The picked user, or an empty record when the picker was cancelled.
    virtual TTranUserRcd PickUser(const std::string& memberList) = 0;
};

} // namespace core
