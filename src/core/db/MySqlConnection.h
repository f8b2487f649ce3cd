#pragma once
// One MySQL client connection (utf8mb4) that logs in again after the server has restarted.

#include <string>

struct st_mysql;

namespace core {

// What a connection logs in with. An empty database selects none.
struct MySqlConnectParams {
    std::string host;
    int port = 3310;
    std::string user;
    std::string password;
    std::string database;
};

class MySqlConnection {
public:
    MySqlConnection() = default;
    ~MySqlConnection();
    MySqlConnection(const MySqlConnection&) = delete;
    MySqlConnection& operator=(const MySqlConnection&) = delete;

    // Closes any open session and logs in with the parameters (always over TCP, so that the port
    // counts also for "localhost"). False with LastError() on failure; the connection is then closed.
    bool Open(const MySqlConnectParams& params);
    void Close();
    // True from a successful Open until Close or until a lost session could not be renewed.
    bool Connected() const { return handle_ != nullptr; }

    // The parameters of the last Open; `database` follows SelectDatabase.
    const MySqlConnectParams& Params() const { return params_; }

    // Makes `name` the current database of the session (no new login). False with LastError().
    bool SelectDatabase(const std::string& name);

    // Transactions on this session. A session lost inside a transaction is not renewed until the
    // transaction has been ended by Commit or Rollback (both then report false).
    bool StartTransaction();
    bool Commit();
    bool Rollback();
    bool InTransaction() const { return inTransaction_; }

    // Called before each statement: when the server closed the session (it was restarted, or a
    // previous statement lost the connection), logs in again with the same parameters and current
    // database. False with LastError() when that is not possible.
    bool EnsureSession();
    // Records the error of a failed call on the handle and notes when it means the session is gone.
    void NoteFailure();

    st_mysql* Handle() const { return handle_; }
    unsigned LastErrorCode() const { return lastErrorCode_; }
    const std::string& LastError() const { return lastError_; }
    void SetError(unsigned code, const std::string& message);

private:
    // Commits or rolls back the open transaction; false when the session was lost meanwhile.
    bool EndTransaction(bool commit);
    bool Login();
    bool PeerClosed() const;

    st_mysql* handle_ = nullptr;
    MySqlConnectParams params_;
    bool lost_ = false;
    bool inTransaction_ = false;
    unsigned lastErrorCode_ = 0;
    std::string lastError_;
};

} // namespace core
