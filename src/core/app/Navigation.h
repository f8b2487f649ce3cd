#pragma once
// The main window's grouped navigation: items, their tags and the pages they open.

#include <string>
#include <vector>

namespace core {

// Pages hosted in the main window's page area.
enum class PageId {
    Enterprise,
    MemberStatus,
    WebOrganisation,
    WebDeparture,
    WebRole,
    WebUserLabel,
    WebAttributeGroup,
    Group,
    WebFileCabinet,
    WebAppCentre,
    WebPostInterface,
    MessageMonitor,
    Status,
    BackupRestore,
    PasswordEncryption,
    Branding,
    Ldap,
    GuideEnd,
};

struct NavItem {
    std::string caption;
    int tag;
    PageId page;
    bool visibleAtStart;
};

struct NavGroup {
    std::string caption;
    std::vector<NavItem> items;
    bool visibleAtStart;
};

// Groups and items in the order they are shown.
const std::vector<NavGroup>& NavigationGroups();

// The item carrying a tag, or nullptr.
const NavItem* FindNavItem(int tag);

// Caption of a page as its window shows it.
std::string PageCaption(PageId page);

inline constexpr int kStatusTag = 32;
inline constexpr int kMessageMonitorTag = 31;
inline constexpr int kPasswordEncryptionTag = 35;
inline constexpr const char* kCustomisationGroup = "用户定制";

} // namespace core
