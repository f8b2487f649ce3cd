/*
 * Gathers the online-member figures for the signed-in enterprise. LoadOnlineMembers counts all
 * users and reads the online ones into rows whose text is cut to fixed character counts. Refresh
 * turns that result into the page's three labels. ShortenDeptPath and OnlineRate shape the
 * department column and the percentage.
 */
#include "core/org/MemberStatus.h"

#include "core/app/ProcessState.h"
#include "core/app/TIMRoot.h"
#include "core/db/TEntity.h"
#include "core/util/TextUtil.h"

#include <exception>

namespace core {
namespace {

// The first `count` characters of UTF-8 text.
std::string CutCharacters(const std::string& text, size_t count) {
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only bytes that are not UTF-8 continuation bytes start a character, so the cut never
        // splits one; with count 2, "aéb" is cut just before "b".
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (chars == count)
                return text.substr(0, i);
            ++chars;
        }
    }
    return text;
}

// Parts separated by backslashes or runs of blanks; a double-quoted stretch stays one part.
std::vector<std::string> SplitParts(const std::string& text) {
    std::vector<std::string> parts;
    std::string current;
    bool inPart = false;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            if (c == '"')
                quoted = false;
            else
                current += c;
        } else if (c == '"') {
            quoted = true;
            inPart = true;
        } else if (c == '\\') {
            parts.push_back(current);
            current.clear();
            inPart = false;
        } else if (c == ' ' || c == '\t') {
            if (inPart) {
                parts.push_back(current);
                current.clear();
                inPart = false;
            }
        } else {
            current += c;
            inPart = true;
        }
    }
    // The last part is kept when it has text, when a quote was opened, or when the text ends in a
    // backslash, so "A\" gives "A" and an empty part.
    if (inPart || !current.empty() || (!text.empty() && text.back() == '\\'))
        parts.push_back(current);
    return parts;
}

} // namespace

std::string ShortenDeptPath(const std::string& path) {
    try {
        std::string rest = StartsWith(path, "\\") ? path.substr(1) : path;
        std::vector<std::string> parts = SplitParts(rest);
        // Long paths show the second part and the last: "A\B\C\D\E\F" gives "B..F". Paths of five
        // parts or fewer are returned whole, without the leading backslash.
        if (parts.size() > 5)
            return parts[1] + ".." + parts.back();
        return rest;
    } catch (const std::exception&) {
        return path;
    }
}

int OnlineRate(int online, int total) {
    // Equal counts give 100 even when both are 0.
    if (online == total)
        return 100;
    if (total <= 0)
        return 0;
    double p = static_cast<double>(online) / total * 100.0;
    // A rate between 0 and 1 is raised to 1, so one online member never shows as 0: 1 of 300 gives
    // 1, while 299 of 300 truncates to 99.
    if (p > 0 && p < 1)
        return 1;
    return static_cast<int>(p);
}

int LoadOnlineMembers(TIMRoot& root, const std::string& accountId, std::vector<OnlineMember>& members,
                      bool& listed) {
    TMySqlDBFac& dir = root.Directory();
    // Without a connection the result is 0, and members and listed keep their previous values.
    if (!dir.Connect())
        return 0;
    int total = 0;
    // A failed count query leaves the total at 0, while the online list is still read.
    if (dir.Exec().Query(dir.Sql().CountUsers(accountId)))
        total = root.Entity().ReadFirstInt();
    listed = false;
    members.clear();
    if (!dir.Exec().Query(dir.Sql().SelectOnlineUsers(accountId)))
        return total;
    const MySqlQuery& q = root.Db().Module().UniQuery_MySql;
    for (int row = 0; row < q.RecordCount(); ++row) {
        members.push_back({CutCharacters(q.Text(row, "UserName"), 32),
                           CutCharacters(ShortenDeptPath(q.Text(row, "DepartmentPath")), 20),
                           CutCharacters(q.Text(row, "Title"), 20),
                           CutCharacters(q.Text(row, "logindate"), 20),
                           CutCharacters(q.Text(row, "UserStatus"), 20)});
    }
    // listed is false both when the query fails and when no one is online.
    listed = !members.empty();
    return total;
}

void MemberStatusController::Refresh(const std::string& now) {
    root_.SetBusy(true);
    try {
        int total = LoadOnlineMembers(root_, CurrentSignIn().accountId, members, listed);
        int online = listed ? static_cast<int>(members.size()) : 0;
        // The refresh time is only updated when a list was read.
        if (listed)
            refreshLabel = FormatText("最近刷新 %s", {now});
        countsLabel =
            FormatText("当前在线：%s人  总成员数：%s人", {std::to_string(online), std::to_string(total)});
        // Without a list the rate is shown as 0.
        rateLabel = FormatText("成员在线率: %s%", {std::to_string(listed ? OnlineRate(online, total) : 0)});
    } catch (const std::exception&) {
        // The labels keep what they had.
    }
    root_.SetBusy(false);
}

} // namespace core
