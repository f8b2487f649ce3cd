#include "core/db/MySqlConnection.h"

#include <errmsg.h>
#include <mysql.h>
#include <mysqld_error.h>
#include <poll.h>
#include <sys/socket.h>

namespace core {
namespace {

constexpr unsigned kConnectTimeoutSeconds = 10;

// Error codes after which the session cannot be used any more.
bool MeansSessionGone(unsigned code) {
    return code == CR_SERVER_GONE_ERROR || code == CR_SERVER_LOST || code == CR_CONNECTION_ERROR ||
           code == CR_CONN_HOST_ERROR || code == ER_CONNECTION_KILLED || code == ER_SERVER_SHUTDOWN;
}

} // namespace

MySqlConnection::~MySqlConnection() {
    Close();
}

void MySqlConnection::SetError(unsigned code, const std::string& message) {
    lastErrorCode_ = code;
    lastError_ = message;
}

void MySqlConnection::NoteFailure() {
    if (!handle_)
        return;
    SetError(mysql_errno(handle_), mysql_error(handle_));
    if (MeansSessionGone(lastErrorCode_))
        lost_ = true;
}

bool MySqlConnection::Open(const MySqlConnectParams& params) {
    Close();
    params_ = params;
    return Login();
}

bool MySqlConnection::Login() {
    if (handle_) {
        mysql_close(handle_);
        handle_ = nullptr;
    }
    lost_ = false;
    inTransaction_ = false;
    MYSQL* h = mysql_init(nullptr);
    if (!h) {
        SetError(CR_OUT_OF_MEMORY, "out of memory");
        return false;
    }
    unsigned protocol = MYSQL_PROTOCOL_TCP;
    mysql_options(h, MYSQL_OPT_PROTOCOL, &protocol);
    mysql_options(h, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    // A server that accepts the connection but never answers must not hang the console.
    unsigned connectTimeout = kConnectTimeoutSeconds;
    mysql_options(h, MYSQL_OPT_CONNECT_TIMEOUT, &connectTimeout);
    const char* db = params_.database.empty() ? nullptr : params_.database.c_str();
    if (!mysql_real_connect(h, params_.host.c_str(), params_.user.c_str(), params_.password.c_str(), db,
                            static_cast<unsigned>(params_.port), nullptr, 0)) {
        SetError(mysql_errno(h), mysql_error(h));
        mysql_close(h);
        return false;
    }
    // The catalogue escapes with backslashes; a server that runs without backslash escapes would read
    // them literally, so this session turns them back on.
    if (h->server_status & SERVER_STATUS_NO_BACKSLASH_ESCAPES) {
        const char* fix = "SET SESSION sql_mode = TRIM(BOTH ',' FROM REPLACE(CONCAT(',', @@SESSION.sql_mode, "
                          "','), ',NO_BACKSLASH_ESCAPES,', ','))";
        if (mysql_query(h, fix) != 0) {
            SetError(mysql_errno(h), mysql_error(h));
            mysql_close(h);
            return false;
        }
    }
    handle_ = h;
    SetError(0, "");
    return true;
}

void MySqlConnection::Close() {
    if (handle_)
        mysql_close(handle_);
    handle_ = nullptr;
    lost_ = false;
    inTransaction_ = false;
}

bool MySqlConnection::PeerClosed() const {
    int fd = static_cast<int>(mysql_get_socket(handle_));
    if (fd < 0)
        return true;
    // Between statements the server sends nothing: anything readable (end of stream, or an error
    // packet sent on shutdown) means the session is over.
    pollfd p{fd, POLLIN | POLLRDHUP, 0};
    if (::poll(&p, 1, 0) <= 0)
        return false;
    return (p.revents & (POLLIN | POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool MySqlConnection::EnsureSession() {
    if (!handle_) {
        SetError(CR_SERVER_GONE_ERROR, "not connected");
        return false;
    }
    if (!lost_ && !PeerClosed())
        return true;
    lost_ = true;
    if (inTransaction_) {
        SetError(CR_SERVER_LOST, "the connection to the server was lost during a transaction");
        return false;
    }
    if (Login())
        return true;
    // The server is still down: the connection counts as closed until the next Open.
    Close();
    return false;
}

bool MySqlConnection::SelectDatabase(const std::string& name) {
    if (!EnsureSession())
        return false;
    if (mysql_select_db(handle_, name.c_str()) != 0) {
        NoteFailure();
        if (!lost_ || inTransaction_)
            return false;
        // The session ended while the request was sent: one new login straight into the database.
        params_.database = name;
        if (Login())
            return true;
        Close();
        return false;
    }
    params_.database = name;
    return true;
}

bool MySqlConnection::StartTransaction() {
    if (!EnsureSession())
        return false;
    if (mysql_real_query(handle_, "START TRANSACTION", 17) != 0) {
        NoteFailure();
        return false;
    }
    inTransaction_ = true;
    return true;
}

bool MySqlConnection::Commit() {
    return EndTransaction(true);
}

bool MySqlConnection::Rollback() {
    return EndTransaction(false);
}

bool MySqlConnection::EndTransaction(bool commit) {
    if (!handle_)
        return false;
    inTransaction_ = false;
    if (lost_) {
        SetError(CR_SERVER_LOST, "the connection to the server was lost during a transaction");
        return false;
    }
    if ((commit ? mysql_commit(handle_) : mysql_rollback(handle_)) != 0) {
        NoteFailure();
        return false;
    }
    return true;
}

} // namespace core
