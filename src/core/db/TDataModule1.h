#pragma once
// The database components: the shared connection with its query, and the credential-test connection.

#include "core/db/MySqlConnection.h"
#include "core/db/MySqlQuery.h"

namespace core {

// The port used when a configured port is empty or not a number.
inline constexpr int kDefaultMySqlPort = 3310;

// The port text as a number; kDefaultMySqlPort when it is empty, not a number or out of range.
int MySqlPortOf(const std::string& portText);

class TDataModule1 {
public:
    // The connections start with the default settings: port 3310, user "root" and the suite's
    // default root password from IMConfigMgr.ini. Nothing connects here.
    TDataModule1();

    MySqlConnection UniConn_MySql;
    MySqlQuery UniQuery_MySql{UniConn_MySql};
    MySqlConnection UniConn_MySqlTest;

    // The default settings read at creation (server and database are set at connect time).
    const MySqlConnectParams& Defaults() const { return defaults_; }

private:
    MySqlConnectParams defaults_;
};

} // namespace core
