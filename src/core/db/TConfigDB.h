#pragma once
// The connection parameters of the suite's MySQL server, read from the plain DBConfig.db.

#include <string>

namespace core {

class TConfigDB {
public:
    std::string FileName; // full path of DBConfig.db; set by ConfigureFactories
    std::string ConnStr;  // [MySqlConn] ConnStr, read but never used to connect
    std::string IP;
    std::string Port; // text; MySqlPortOf turns it into the port number
    std::string DBUserName;
    std::string DBPsw;

    // Reads the five values from FileName. A missing file leaves every field as it was and gives
    // false; a missing key reads as its catalogue default.
    bool Load();
};

} // namespace core
