#pragma once
// The web application's LDAP configuration ldap.php, written from its template in ConfigModel.

#include "core/integrations/LdapSettings.h"

#include <string>

namespace core {

// The value as the inside of a single-quoted PHP string: every \ and ' is escaped, so that the web
// application reads back exactly the value and nothing in it can end the string.
std::string PhpSingleQuoted(const std::string& value);

// Fills ConfigModel/htdocs_uc_app_config/ldap.php with the settings and the [columns] values of ldap.ini
// (placeholders ldap_host, ldap_port, ldap_user, ldap_pwd, ldap_basedn, ldap_filter, ldap_ssl, then
// key_col per column in file order) and replaces xampp/htdocs/uc/app/config/ldap.php (folder created).
// UTF-8 text. False, with the target untouched, when the template is missing or the write fails.
bool WriteLdapPhp(const TLDAPInfo& info);

} // namespace core
