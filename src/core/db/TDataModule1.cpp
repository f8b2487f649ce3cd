/*
 * Turns the configured port text into a number and sets up the default MySQL connection settings
 * that TMySqlDBFac::Connect starts from.
 */
#include "core/db/TDataModule1.h"

#include "core/config/ConfigStore.h"
#include "core/util/TextUtil.h"

#include <charconv>

namespace core {

int MySqlPortOf(const std::string& portText) {
    std::string_view t = TrimBlanks(portText);
    int port = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), port);
    // from_chars also accepts a leading '-', so "-1" parses but then fails port <= 0. "3306x"
    // stops early and fails the end check. Both give 3310.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || port <= 0 || port > 65535)
        return kDefaultMySqlPort;
    return port;
}

TDataModule1::TDataModule1() {
    defaults_.port = kDefaultMySqlPort;
    defaults_.user = "root";
    defaults_.password = ReadConfig(cfg::DefaultMysqlRootPassword);
}

} // namespace core
