/*
 * Defines the navigation table as five groups of items, each item with a text, a tag, a page and a
 * starting visibility, together with a lookup of an item by tag and the caption of each page.
 */
#include "core/app/Navigation.h"

namespace core {

const std::vector<NavGroup>& NavigationGroups() {
    // The table is a function-local static built on the first call. Pointers returned by
    // FindNavItem point into it and stay valid for the rest of the program.
    static const std::vector<NavGroup> groups{
        {"组织管理",
         {{"组织信息", 10, PageId::Enterprise, true},
          {"成员状态", 11, PageId::MemberStatus, true},
          {"组织架构", 12, PageId::WebOrganisation, true},
          {"人员回收站", 15, PageId::WebDeparture, false},
          {"角色管理", 13, PageId::WebRole, true},
          {"用户标签", 14, PageId::WebUserLabel, true}},
         true},
        {"功能管理",
         {{"属性(标签)群", 20, PageId::WebAttributeGroup, true},
          {"群组管理", 21, PageId::Group, true},
          {"文件柜", 22, PageId::WebFileCabinet, true}},
         true},
        {"系统管理",
         {{"应用管理中心", 30, PageId::WebAppCentre, true},
          {"第三方post接口", 36, PageId::WebPostInterface, true},
          {"信息安全管理", kMessageMonitorTag, PageId::MessageMonitor, true},
          {"管理服务器", kStatusTag, PageId::Status, true},
          {"数据备份/还原", 33, PageId::BackupRestore, true},
          {"密码加密", kPasswordEncryptionTag, PageId::PasswordEncryption, true}},
         true},
        {kCustomisationGroup, {{"企业VI设置", 40, PageId::Branding, true}}, true},
        {"LDAP管理", {{"LDAP同步选项", 50, PageId::Ldap, true}}, true},
    };
    return groups;
}

// Searches every group in order and returns the first item with the tag, or null when none has it.
const NavItem* FindNavItem(int tag) {
    for (const auto& g : NavigationGroups())
        for (const auto& item : g.items)
            if (item.tag == tag)
                return &item;
    return nullptr;
}

// Page captions are kept separately from the item texts, so one page's caption can differ from its
// navigation text, as for WebRole. A value outside the listed pages gives an empty string.
std::string PageCaption(PageId page) {
    switch (page) {
    case PageId::Enterprise:
        return "企业信息";
    case PageId::MemberStatus:
        return "成员状态";
    case PageId::WebOrganisation:
        return "组织架构(Web)";
    case PageId::WebDeparture:
        return "人员回收站";
    case PageId::WebRole:
        return "组织架构权限设置";
    case PageId::WebUserLabel:
        return "用户标签";
    case PageId::WebAttributeGroup:
        return "属性群";
    case PageId::Group:
        return "会议室管理";
    case PageId::WebFileCabinet:
        return "文件柜设置(Web)";
    case PageId::WebAppCentre:
        return "应用下载中心";
    case PageId::WebPostInterface:
        return "第三方post接口";
    case PageId::MessageMonitor:
        return "信息管理";
    case PageId::Status:
        return "管理服务器";
    case PageId::BackupRestore:
        return "数据备份/还原";
    case PageId::PasswordEncryption:
        return "密码加密";
    case PageId::Branding:
        return "皮肤定制";
    case PageId::Ldap:
        return "LDAP设置";
    case PageId::GuideEnd:
        return "配置向导完成";
    }
    return std::string();
}

} // namespace core
