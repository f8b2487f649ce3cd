/*
 * Reads an LDAP directory over one bound connection: Connect opens and binds the handle, Search
 * runs a subtree search below the base DN, and the DN helpers turn each entry's DN into the path
 * of "ou" names between the base and the entry. ReadDirectory first collects every
 * organizationalUnit as such a path, then every entry matching the configured filter, with its
 * parent unit path and the first value of each attribute. Each search result owns its entry
 * pointers, so a result is freed only after its entries were read. The handle unbinds when it goes
 * out of scope.
 */
#include "DirectoryReader.h"

#define LDAP_DEPRECATED 0
#include <ldap.h>

#include <algorithm>
#include <memory>

namespace ldapprovider {
namespace {

// ASCII-only lowering: bytes outside A-Z, including UTF-8 sequences, stay as they are, so
// attribute names compare without regard to ASCII case.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

struct LdapCloser {
    void operator()(LDAP* ld) const { ldap_unbind_ext_s(ld, nullptr, nullptr); }
};
using LdapHandle = std::unique_ptr<LDAP, LdapCloser>;

LdapHandle Connect(const DirectorySettings& s, std::string& error) {
    std::string port = s.port.empty() || s.port == "0" ? std::string("389") : s.port;
    std::string uri = std::string(s.secure ? "ldaps://" : "ldap://") + s.server + ":" + port;
    LDAP* raw = nullptr;
    int rc = ldap_initialize(&raw, uri.c_str());
    if (rc != LDAP_SUCCESS || !raw) {
        error = "cannot use the address " + uri + ": " + ldap_err2string(rc);
        return nullptr;
    }
    // From here the handle is owned by ld, so every failure below unbinds and frees it when ld
    // goes out of scope.
    LdapHandle ld(raw);
    int version = LDAP_VERSION3;
    ldap_set_option(raw, LDAP_OPT_PROTOCOL_VERSION, &version);
    // Referrals are not chased. The network and operation timeouts are both 10 seconds, so an
    // unreachable server fails instead of blocking the caller.
    ldap_set_option(raw, LDAP_OPT_REFERRALS, LDAP_OPT_OFF);
    timeval timeout{10, 0};
    ldap_set_option(raw, LDAP_OPT_NETWORK_TIMEOUT, &timeout);
    ldap_set_option(raw, LDAP_OPT_TIMEOUT, &timeout);
    berval password{static_cast<ber_len_t>(s.adminPassword.size()),
                    const_cast<char*>(s.adminPassword.data())};
    // This is a simple bind. With no administrator DN both the DN and the credentials are null,
    // which binds anonymously.
    rc = ldap_sasl_bind_s(raw, s.adminDn.empty() ? nullptr : s.adminDn.c_str(), LDAP_SASL_SIMPLE,
                          s.adminDn.empty() ? nullptr : &password, nullptr, nullptr, nullptr);
    if (rc != LDAP_SUCCESS) {
        error = "cannot bind to " + uri + ": " + ldap_err2string(rc);
        return nullptr;
    }
    return ld;
}

// The values of the DN's relative names from the top down, or false when it cannot be parsed.
bool DnParts(const std::string& dn, std::vector<std::pair<std::string, std::string>>& parts) {
    LDAPDN parsed = nullptr;
    if (ldap_str2dn(dn.c_str(), &parsed, LDAP_DN_FORMAT_LDAPV3) != LDAP_SUCCESS)
        return false;
    parts.clear();
    // Only the first attribute-value pair of each RDN is kept, with its type lowered. The parsed
    // DN lists the RDNs from the entry upward, hence the reverse below.
    for (int i = 0; parsed && parsed[i]; ++i) {
        LDAPAVA* ava = parsed[i][0];
        if (!ava)
            continue;
        parts.emplace_back(Lower(std::string(ava->la_attr.bv_val, ava->la_attr.bv_len)),
                           std::string(ava->la_value.bv_val, ava->la_value.bv_len));
    }
    ldap_dnfree(parsed);
    // Example: "cn=Ann,ou=Sales,dc=ex" gives (dc, ex), (ou, Sales), (cn, Ann).
    std::reverse(parts.begin(), parts.end());
    return true;
}

// The unit path of an entry below the base: the "ou" names under the base, from the top. With
// `includeSelf` the entry's own name counts (for units), otherwise only its parents.
bool UnitPath(const std::string& dn, size_t baseDepth, bool includeSelf, std::vector<std::string>& path) {
    std::vector<std::pair<std::string, std::string>> parts;
    if (!DnParts(dn, parts) || parts.size() < baseDepth)
        return false;
    // The first baseDepth parts are taken as the base. With base "dc=ex,dc=com" (depth 2), the
    // person "cn=Ann,ou=Sales,ou=East,dc=ex,dc=com" yields [East, Sales] without its own cn. The
    // unit "ou=Sales,ou=East,dc=ex,dc=com" with includeSelf also yields [East, Sales]. RDNs other
    // than ou are passed over.
    size_t end = includeSelf ? parts.size() : parts.size() - 1;
    path.clear();
    for (size_t i = baseDepth; i < end; ++i)
        if (parts[i].first == "ou")
            path.push_back(parts[i].second);
    return true;
}

bool Search(LDAP* ld, const std::string& base, const std::string& filter, std::vector<LDAPMessage*>& entries,
            LDAPMessage*& result, std::string& error) {
    // Every attribute of the subtree is returned. Any status but success counts as failure,
    // including limits the server applies, and the partial result is then freed.
    int rc = ldap_search_ext_s(ld, base.c_str(), LDAP_SCOPE_SUBTREE, filter.c_str(), nullptr, 0, nullptr,
                               nullptr, nullptr, LDAP_NO_LIMIT, &result);
    if (rc != LDAP_SUCCESS) {
        error = "search " + filter + " below " + base + " failed: " + ldap_err2string(rc);
        if (result)
            ldap_msgfree(result);
        result = nullptr;
        return false;
    }
    // The collected pointers live inside result, so the caller must read them before calling
    // ldap_msgfree(result).
    for (LDAPMessage* e = ldap_first_entry(ld, result); e; e = ldap_next_entry(ld, e))
        entries.push_back(e);
    return true;
}

std::string EntryDn(LDAP* ld, LDAPMessage* entry) {
    char* dn = ldap_get_dn(ld, entry);
    // A missing DN becomes the empty string.
    std::string text = dn ? dn : "";
    ldap_memfree(dn);
    return text;
}

} // namespace

bool TestDirectory(const DirectorySettings& settings, std::string& error) {
    // A successful bind is the whole test; the handle is unbound as soon as the temporary goes
    // away.
    return Connect(settings, error) != nullptr;
}

bool ReadDirectory(const DirectorySettings& s, DirectoryContent& content, std::string& error) {
    LdapHandle ld = Connect(s, error);
    if (!ld)
        return false;
    std::vector<std::pair<std::string, std::string>> baseParts;
    if (!DnParts(s.baseDn, baseParts)) {
        error = "the base DN " + s.baseDn + " is not a DN";
        return false;
    }
    // baseDepth is the number of RDNs in the base, which is cut off the front of every entry's
    // parsed DN.
    size_t baseDepth = baseParts.size();

    LDAPMessage* units = nullptr;
    std::vector<LDAPMessage*> unitEntries;
    if (!Search(ld.get(), s.baseDn, "(objectClass=organizationalUnit)", unitEntries, units, error))
        return false;
    for (LDAPMessage* e : unitEntries) {
        std::vector<std::string> path;
        // A unit equal to the base leaves an empty path and is not listed.
        if (UnitPath(EntryDn(ld.get(), e), baseDepth, true, path) && !path.empty())
            content.units.push_back(path);
    }
    ldap_msgfree(units);

    LDAPMessage* people = nullptr;
    std::vector<LDAPMessage*> personEntries;
    // An empty configured filter falls back to every person entry.
    std::string filter = s.filter.empty() ? std::string("(objectClass=person)") : s.filter;
    if (!Search(ld.get(), s.baseDn, filter, personEntries, people, error))
        return false;
    for (LDAPMessage* e : personEntries) {
        DirectoryPerson person;
        // An entry is left out when its DN does not parse or has fewer RDNs than the base.
        if (!UnitPath(EntryDn(ld.get(), e), baseDepth, false, person.unitPath))
            continue;
        BerElement* ber = nullptr;
        for (char* attr = ldap_first_attribute(ld.get(), e, &ber); attr;
             attr = ldap_next_attribute(ld.get(), e, ber)) {
            berval** values = ldap_get_values_len(ld.get(), e, attr);
            // Only the first value of each attribute is kept. emplace keeps the first of several
            // names that lower to the same key.
            if (values && values[0])
                person.attributes.emplace(Lower(attr), std::string(values[0]->bv_val, values[0]->bv_len));
            ldap_value_free_len(values);
            ldap_memfree(attr);
        }
        // A second argument of 0 frees the iterator only, not a buffer.
        if (ber)
            ber_free(ber, 0);
        content.people.push_back(std::move(person));
    }
    ldap_msgfree(people);
    return true;
}

} // namespace ldapprovider
