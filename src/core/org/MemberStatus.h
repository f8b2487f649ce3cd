#pragma once
// The enterprise's members who are online now, and the texts of the member status page.

#include <string>
#include <vector>

namespace core {

class TIMRoot;

// One row of the member list; values are cut to their field sizes (in characters).
struct OnlineMember {
    std::string userName;   // 32
    std::string dept;       // 20, the shortened department path
    std::string title;      // 20
    std::string loginDate;  // 20
    std::string userStatus; // 20, always "在线"
};

// "\A\B\C\D\E\F" shows as "B..F"; five levels or fewer show the path without its leading backslash.
std::string ShortenDeptPath(const std::string& path);

// Whole percent of members online: 100 when all are, 1 for any share below one percent, else the
// share truncated.
int OnlineRate(int online, int total);

// Fills `members` with the online members of the enterprise (it stays untouched without a database)
// and returns the number of members. `listed` says whether the list was filled (false: closed).
int LoadOnlineMembers(TIMRoot& root, const std::string& accountId, std::vector<OnlineMember>& members,
                      bool& listed);

// The page's refresh: the list and the three labels.
class MemberStatusController {
public:
    explicit MemberStatusController(TIMRoot& root) : root_(root) {}

    // `now` as "yyyy-mm-dd hh:nn". Errors leave the labels as they were.
    void Refresh(const std::string& now);

    std::vector<OnlineMember> members;
    bool listed = false;
    std::string rateLabel;
    std::string countsLabel;
    std::string refreshLabel;

private:
    TIMRoot& root_;
};

} // namespace core
