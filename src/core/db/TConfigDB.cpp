/*
 * Fills a TConfigDB from the INI file at FileName: each of the five connection values is looked up
 * by the section and key of its catalogue entry, and falls back to that entry's default.
 */
#include "core/db/TConfigDB.h"

#include "core/config/ConfigCatalogue.h"
#include "core/config/IniFile.h"

namespace core {
namespace {

std::string ValueOf(const IniDocument& doc, const cfg::ConfigKey& key) {
    return doc.Value(key.section, key.key).value_or(std::string(key.defaultValue));
}

} // namespace

bool TConfigDB::Load() {
    auto doc = LoadIniFile(FileName);
    if (!doc)
        return false;
    ConnStr = ValueOf(*doc, cfg::ConnStr);
    IP = ValueOf(*doc, cfg::DbIp);
    Port = ValueOf(*doc, cfg::DbPort);
    DBUserName = ValueOf(*doc, cfg::DbUserName);
    DBPsw = ValueOf(*doc, cfg::DbPsw);
    return true;
}

} // namespace core
