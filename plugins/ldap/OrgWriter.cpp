/*
 * Turns the directory content into departments and users of one enterprise in a MySQL database,
 * all inside a single transaction. WriteOrganisation connects and opens the transaction. Run finds
 * the enterprise through the super administrator's login, then creates or matches departments
 * through Writer, which caches each unit path's department for the run. For each person it inserts
 * or updates a user and its info row, then marks departed users deleted and bumps the organisation
 * version. Any failing statement makes Run return false, and the transaction is rolled back,
 * leaving an empty report with the message.
 */
#include "OrgWriter.h"

#include <mysql.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace ldapprovider {
namespace {

struct MysqlCloser {
    void operator()(MYSQL* db) const { mysql_close(db); }
};

class Connection {
public:
    explicit Connection(MYSQL* db) : db_(db) {}
    MYSQL* Raw() const { return db_.get(); }

    // The escape function needs room for twice the input plus a terminator. The result is the
    // escaped text in single quotes, e.g. it's becomes 'it\'s'.
    std::string Quote(const std::string& value) const {
        std::string out(value.size() * 2 + 1, '\0');
        unsigned long n = mysql_real_escape_string(db_.get(), out.data(), value.data(), value.size());
        out.resize(n);
        return "'" + out + "'";
    }

    bool Exec(const std::string& sql, std::string& error) {
        if (mysql_real_query(db_.get(), sql.data(), sql.size()) == 0) {
            // Any result set is fetched and freed, so the connection is ready for the next
            // statement.
            if (MYSQL_RES* r = mysql_store_result(db_.get()))
                mysql_free_result(r);
            return true;
        }
        error = mysql_error(db_.get());
        return false;
    }

    // The first row's columns, or false when the statement fails or returns no row.
    bool FirstRow(const std::string& sql, std::vector<std::string>& row, std::string& error) {
        // error is set only when the statement fails. A statement without a result set or without
        // rows returns false and leaves error as it was. Callers therefore tell "no row" from
        // failure by an error that was empty before the call.
        row.clear();
        if (mysql_real_query(db_.get(), sql.data(), sql.size()) != 0) {
            error = mysql_error(db_.get());
            return false;
        }
        MYSQL_RES* r = mysql_store_result(db_.get());
        if (!r)
            return false;
        MYSQL_ROW values = mysql_fetch_row(r);
        unsigned count = mysql_num_fields(r);
        if (values)
            for (unsigned i = 0; i < count; ++i)
                row.push_back(values[i] ? values[i] : "");
        mysql_free_result(r);
        return values != nullptr;
    }

    // The AUTO_INCREMENT id of the last insert on this connection.
    long long LastId() const { return static_cast<long long>(mysql_insert_id(db_.get())); }

    // The rows the last statement changed.
    long long Affected() const { return static_cast<long long>(mysql_affected_rows(db_.get())); }

    // "'a', 'b', ..." for an SQL list; `values` must not be empty.
    std::string QuoteList(const std::set<std::string>& values) const {
        std::string list;
        for (const std::string& value : values)
            list += (list.empty() ? "" : ", ") + Quote(value);
        return list;
    }

private:
    std::unique_ptr<MYSQL, MysqlCloser> db_;
};

// Finds the person's value for a logical field. The attribute name comes from the [columns]
// mapping when it names one, otherwise from fallback. An empty name, as for the password with no
// mapping, gives an empty value. Example: with columns {"loginname": "samaccountname"}, the login
// is read from samaccountname instead of uid.
std::string Attribute(const DirectoryPerson& p, const DirectorySettings& s, const std::string& field,
                      const std::string& fallback) {
    auto mapped = s.columns.find(field);
    std::string name = mapped != s.columns.end() && !mapped->second.empty() ? mapped->second : fallback;
    if (name.empty())
        return std::string();
    auto value = p.attributes.find(name);
    return value == p.attributes.end() ? std::string() : value->second;
}

// Id 0 with an empty mapping stands for no department; it is the parent of top-level units and the
// department of people directly below the base.
struct Department {
    long long id;
    // The comma-separated ids from the top department down to this one.
    std::string mapping;
};

class Writer {
public:
    Writer(Connection& db, std::string accountId) : db_(db), account_(std::move(accountId)) {}

    // The department of a unit path, created with its parents when missing. Nothing for the empty path.
    bool Ensure(const std::vector<std::string>& path, Department& out, std::string& error) {
        // key grows by one name and a 0x1f separator per level, so each prefix of the path has its
        // own entry in known_.
        std::string key;
        Department parent{0, ""};
        for (size_t i = 0; i < path.size(); ++i) {
            key += path[i] + '\x1f';
            auto known = known_.find(key);
            if (known != known_.end()) {
                parent = known->second;
                // A prefix already handled in this run supplies its id and mapping as the parent
                // of the next level.
                continue;
            }
            std::vector<std::string> row;
            std::string level = std::to_string(i + 1);
            // An existing department is matched by enterprise, parent id and name; among
            // duplicates the lowest id wins.
            if (db_.FirstRow("select ID from t_enterprise_dept where AccountID = " + account_ +
                                 " and ParentID = " + std::to_string(parent.id) +
                                 " and Name = " + db_.Quote(path[i]) + " order by ID limit 1",
                             row, error)) {
                Department d{std::stoll(row[0]), ""};
                // Mapping example: a parent mapping of "12" and a found id of 40 give "12,40"; a
                // top-level department's mapping is its own id. Mapping and Level are rewritten so
                // they follow the current tree.
                d.mapping = parent.mapping.empty() ? row[0] : parent.mapping + "," + row[0];
                if (!db_.Exec("update t_enterprise_dept set Mapping = " + db_.Quote(d.mapping) +
                                  ", Level = " + level + " where ID = " + row[0],
                              error))
                    return false;
                parent = d;
            } else {
                // Here error is empty when the lookup found no row and set when the query failed.
                if (!error.empty())
                    return false;
                // Mapping is left empty on insert and filled in right after, because it contains
                // the new id that only LastId provides.
                if (!db_.Exec(
                        "insert into t_enterprise_dept (AccountID, Name, ParentID, Mapping, Level) values (" +
                            account_ + ", " + db_.Quote(path[i]) + ", " + std::to_string(parent.id) +
                            ", '', " + level + ")",
                        error))
                    return false;
                Department d{db_.LastId(), ""};
                std::string id = std::to_string(d.id);
                d.mapping = parent.mapping.empty() ? id : parent.mapping + "," + id;
                if (!db_.Exec("update t_enterprise_dept set Mapping = " + db_.Quote(d.mapping) +
                                  " where ID = " + id,
                              error))
                    return false;
                parent = d;
            }
            known_[key] = parent;
        }
        // An empty path skips the loop and yields {0, ""}.
        out = parent;
        return true;
    }

    // The number of distinct unit path prefixes handled this run, existing departments included.
    size_t Count() const { return known_.size(); }

private:
    Connection& db_;
    std::string account_;
    // A per-run cache from path key to department; it lives as long as the Writer, which is one
    // Run.
    std::map<std::string, Department> known_;
};

// Marks deleted the enterprise's users that an earlier run wrote and that the directory no longer holds.
// The logins are compared by the database, as the people are matched to their users.
bool RemoveDeparted(Connection& db, const std::string& account, const std::set<std::string>& earlier,
                    const std::set<std::string>& inDirectory, SyncReport& report, std::string& error) {
    // Without earlier logins there is nothing to compare. inDirectory must not be empty, since the
    // SQL list needs at least one value; Run only calls this when people were found.
    if (earlier.empty())
        return true;
    // Super administrators and users already deleted are never touched. Only logins remembered
    // from earlier runs can be marked, so users created by other means stay.
    if (!db.Exec("update t_user set IsDelete = 1 where AccountID = " + account +
                     " and superadmin = 0 and IsDelete = 0 and LoginName in (" + db.QuoteList(earlier) +
                     ") and LoginName not in (" + db.QuoteList(inDirectory) + ")",
                 error))
        return false;
    // The number of users this statement actually marked deleted.
    report.removed = static_cast<int>(db.Affected());
    return true;
}

bool Run(Connection& db, const DatabaseSettings& settings, const DirectorySettings& directory,
         const DirectoryContent& content, const std::string& adminAccount, const SyncedLogins& previous,
         SyncReport& report, std::string& error) {
    std::vector<std::string> row;
    // The enterprise is the one whose super administrator has this login. When no row matches,
    // error stays empty and gets its own message below.
    if (!db.FirstRow("select AccountID from t_user where LoginName = " + db.Quote(adminAccount) +
                         " and superadmin = 1 and IsDelete = 0 limit 1",
                     row, error)) {
        if (error.empty())
            error = adminAccount + " is not a super administrator of this installation";
        return false;
    }
    std::string account = row[0];
    std::string domain;
    // When present, the domain is appended to logins to form JIDs; a missing row leaves it empty.
    if (db.FirstRow("select Domain from t_enterprise where AccountID = " + account, row, error))
        domain = row[0];
    // Passwords are stored as MD5 when the PwdType module says 1; a missing row means plain text.
    bool hashed =
        db.FirstRow("select GuideIndex from t_guidemodule where GuideModuleName = 'PwdType'", row, error) &&
        row[0] == "1";
    // Failures of the two optional lookups are ignored. error must be empty again, because the
    // FirstRow callers below read an empty error as "no row".
    error.clear();

    Writer departments(db, account);
    std::vector<std::vector<std::string>> units = content.units;
    // Shorter paths come first, so parents are handled before their children. Ensure would create
    // missing parents anyway, and the order among equal lengths does not matter.
    std::sort(units.begin(), units.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
    Department d;
    for (const auto& path : units)
        if (!departments.Ensure(path, d, error))
            return false;

    std::set<std::string> inDirectory;
    std::set<std::string> written;
    for (const DirectoryPerson& person : content.people) {
        // The login comes from the mapped column or from uid. Entries without one are skipped and
        // do not count as present in the directory.
        std::string login = Attribute(person, directory, "loginname", "uid");
        if (login.empty())
            continue;
        inDirectory.insert(login);
        // The name falls back to cn, then to the login.
        std::string name = Attribute(person, directory, "username", "cn");
        if (name.empty())
            name = login;
        Department dept{0, ""};
        if (!departments.Ensure(person.unitPath, dept, error))
            return false;
        std::string deptId = std::to_string(dept.id);
        long long pid = 0;
        if (db.FirstRow("select PID, superadmin from t_user where AccountID = " + account +
                            " and LoginName = " + db.Quote(login) + " limit 1",
                        row, error)) {
            // An existing super administrator is left unchanged and is neither counted nor
            // remembered, though its login still counts as present.
            if (row[1] == "1")
                continue;
            pid = std::stoll(row[0]);
            // Existing users are renamed, moved to the current department and undeleted; their
            // password stays.
            if (!db.Exec("update t_user set UserName = " + db.Quote(name) + ", DepartmentID = " + deptId +
                             ", DepartmentMapping = " + db.Quote(dept.mapping) +
                             ", IsDelete = 0 where PID = " + row[0],
                         error))
                return false;
        } else {
            if (!error.empty())
                return false;
            // The password has no default attribute. Only a [columns] mapping supplies one;
            // otherwise the console's default member password is used.
            std::string password = Attribute(person, directory, "password", "");
            if (password.empty())
                password = settings.defaultMemberPassword;
            // With hashing, the quoted password goes inside md5(...) so the server computes the
            // hash. Both password columns get the same value.
            std::string stored = hashed ? "md5(" + db.Quote(password) + ")" : db.Quote(password);
            if (!db.Exec("insert into t_user (AccountID, LoginName, Password, IMPassword, DepartmentID, "
                         "DepartmentMapping, UserName, JID, CreateDate, Status, IsDelete) values (" +
                             account + ", " + db.Quote(login) + ", " + stored + ", " + stored + ", " +
                             deptId + ", " + db.Quote(dept.mapping) + ", " + db.Quote(name) + ", " +
                             db.Quote(domain.empty() ? login : login + "@" + domain) + ", now(), 0, 0)",
                         error))
                return false;
            pid = db.LastId();
        }
        std::string title = db.Quote(Attribute(person, directory, "title", "title"));
        std::string tel = db.Quote(Attribute(person, directory, "phone", "telephonenumber"));
        std::string mobile = db.Quote(Attribute(person, directory, "mobile", "mobile"));
        std::string email = db.Quote(Attribute(person, directory, "email", "mail"));
        // The info row is upserted by key. On a duplicate, NickName keeps its old value while the
        // title and contact fields are replaced.
        if (!db.Exec(
                "insert into t_user_info (PID, AccountID, NickName, Title, Tel, Mobile, Email) values (" +
                    std::to_string(pid) + ", " + account + ", " + db.Quote(name) + ", " + title + ", " + tel +
                    ", " + mobile + ", " + email + ") on duplicate key update Title = values(Title), " +
                    "Tel = values(Tel), Mobile = values(Mobile), Email = values(Email)",
                error))
            return false;
        written.insert(login);
        // Every written entry is counted, so two entries with the same login count twice.
        ++report.users;
    }
    report.departments = static_cast<int>(departments.Count());

    report.account = account;
    auto earlier = previous.find(account);
    if (inDirectory.empty()) {
        // No people at all is rather a wrong filter or base than an empty organisation: nobody is
        // removed, and the logins of the earlier runs stay remembered.
        if (earlier != previous.end())
            report.synced = earlier->second;
    } else {
        if (earlier != previous.end() &&
            !RemoveDeparted(db, account, earlier->second, inDirectory, report, error))
            return false;
        // Only the logins written this run are remembered, so super administrators and skipped
        // entries never become candidates for later removal.
        report.synced = written;
    }
    // The version goes up on every successful run, even when nothing changed.
    return db.Exec(
        "update t_enterprise set OrganizeVersion = OrganizeVersion + 1 where AccountID = " + account, error);
}

} // namespace

bool WriteOrganisation(const DatabaseSettings& settings, const DirectorySettings& directory,
                       const DirectoryContent& content, const std::string& adminAccount,
                       const SyncedLogins& previous, SyncReport& report) {
    // Connection takes ownership right after, so every early return closes the handle.
    MYSQL* raw = mysql_init(nullptr);
    if (!raw) {
        report.message = "out of memory";
        return false;
    }
    Connection db(raw);
    unsigned timeout = 10;
    // Options must be set before connecting; utf8mb4 matches the UTF-8 strings read from the
    // directory.
    mysql_options(raw, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    mysql_options(raw, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    // The database name is fixed, with no unix socket and no client flags.
    if (!mysql_real_connect(raw, settings.host.c_str(), settings.user.c_str(), settings.password.c_str(),
                            "zorb5", settings.port, nullptr, 0)) {
        report.message = std::string("cannot connect to the database: ") + mysql_error(raw);
        return false;
    }
    std::string error;
    if (!db.Exec("start transaction", error)) {
        report.message = error;
        return false;
    }
    if (!Run(db, settings, directory, content, adminAccount, previous, report, error)) {
        // Everything Run wrote is undone, and the partly filled report is reset, keeping only the
        // message.
        db.Exec("rollback", error);
        report = SyncReport{};
        report.message = error.empty() ? "the synchronisation failed" : error;
        return false;
    }
    // A failed commit also resets the report, since nothing was stored.
    if (!db.Exec("commit", error)) {
        report = SyncReport{};
        report.message = error;
        return false;
    }
    return true;
}

} // namespace ldapprovider
