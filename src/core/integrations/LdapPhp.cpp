/*
 * Builds the web application's ldap.php by filling its template with the LDAP settings and the
 * column map read from ldap.ini.
 */
#include "core/integrations/LdapPhp.h"

#include "core/config/InstallFolder.h"
#include "core/deploy/TemplateText.h"

namespace core {

// Prefixes each backslash and quote with a backslash. For example, O'Brien becomes O\'Brien and
// a\b becomes a\\b.
std::string PhpSingleQuoted(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        if (c == '\\' || c == '\'')
            out += '\\';
        out += c;
    }
    return out;
}

bool WriteLdapPhp(const TLDAPInfo& info) {
    Placeholders values{
        {"ldap_host", PhpSingleQuoted(info.server)},   {"ldap_port", PhpSingleQuoted(info.port)},
        {"ldap_user", PhpSingleQuoted(info.adminDn)},  {"ldap_pwd", PhpSingleQuoted(info.adminPassword)},
        {"ldap_basedn", PhpSingleQuoted(info.baseDn)}, {"ldap_filter", PhpSingleQuoted(info.filter)},
        {"ldap_ssl", info.secure ? "true" : "false"}};
    // Each column adds a placeholder named after its key, such as userid_col for userid.
    for (const auto& [key, attribute] : ReadLdapColumns())
        values.push_back({key + "_col", PhpSingleQuoted(attribute)});
    return WriteTemplateTarget(InstallPath("ConfigModel/htdocs_uc_app_config/ldap.php"),
                               InstallPath("xampp/htdocs/uc/app/config/ldap.php"), values,
                               TemplateEncoding::Utf8, TargetFolder::Create);
}

} // namespace core
