#pragma once
// The logic of the enterprise page TFrmEntInfo "企业信息": loading the record and the lookup lists,
// the dependent lists, the key rules, the checks before saving and the save itself.

#include "core/db/DbRecords.h"

#include <cstddef>
#include <string>
#include <vector>

namespace core {

class TIMRoot;

namespace entinfo_texts {
inline constexpr const char* kCaption = "企业信息";
inline constexpr const char* kHeader =
    "在此填写或修改组织的信息。完整的信息有助于组织成员更顺畅的使用，体现统一、"
    "规范、正式的组织形象。";
inline constexpr const char* kLoading = "正在加载数据，请稍后...";
inline constexpr const char* kSave = "保存";
inline constexpr const char* kNext = "下一步";
inline constexpr const char* kShortNameLabel = "组织简称: ";
inline constexpr const char* kFullNameLabel = "组织全称: ";
inline constexpr const char* kWebSiteLabel = "组织网站:";
inline constexpr const char* kDescriptionLabel = "组织介绍:";
inline constexpr const char* kFoundedLabel = "成立时间: ";
inline constexpr const char* kDomainLabel = "企业标识: ";
inline constexpr const char* kIndustryLabel = "所属行业: ";
inline constexpr const char* kRegionLabel = "所在省市: ";
inline constexpr const char* kAddressLabel = "办公地址: ";
inline constexpr const char* kContactLabel = "联系人: ";
inline constexpr const char* kEmailLabel = "电子邮箱: ";
inline constexpr const char* kTelLabel = "联系电话: ";
inline constexpr const char* kQQLabel = "QQ账号: ";
inline constexpr const char* kNoFullName = "请您输入企业全称!";
inline constexpr const char* kNoShortName = "请您输入企业简称!";
inline constexpr const char* kNoProvince = "请您选择一个省信息!";
inline constexpr const char* kNoCity = "请您选择一个城市信息!";
inline constexpr const char* kNoIndustry = "请选择一个行业信息!";
inline constexpr const char* kNoContact = "请您输入联系人名称!";
inline constexpr const char* kNoEmail = "请您输入电子邮箱!";
inline constexpr const char* kNoAddress = "请您输入办公地址!";
inline constexpr const char* kBadName =
    "企业名称不能含有非法字符!(\"\\\"、 \"/\"、\"`\"、\"\"\"、\"''\"、\";\")";
inline constexpr const char* kBadWebSite =
    "企业网站不能含有非法字符!(\"\\\"、 \"/\"、\"`\"、\"\"\"、\"''\"、\";\")";
inline constexpr const char* kBadAddress =
    "办公地址不能含有非法字符!(\"\\\"、 \"/\"、\"`\"、\"\"\"、\"''\"、\";\")";
inline constexpr const char* kBadContact =
    "联系人不能含有非法字符!(\"\\\"、 \"/\"、\"`\"、\"\"\"、\"''\"、\";\")";
inline constexpr const char* kBadEmail =
    "邮箱地址不能含有非法字符!(\"\\\"、 \"/\"、\"`\"、\"\"\"、\"''\"、\";\")";
inline constexpr const char* kSaved = "企业信息修改成功!";
} // namespace entinfo_texts

// The page's fields. The text fields and their limits in characters; the lists are choices.
enum class EntField {
    None,
    ShortName,   // 20
    FullName,    // 30
    WebSite,     // 90
    Description, // 128
    Founded,
    Industry,
    SubIndustry,
    Province,
    City,
    District,
    Address, // 100
    Contact, // 20
    Email,   // 32
    Tel,     // 32
    QQ,      // 20
};

// The most characters a text field takes; 0 for the date and the lists.
size_t FieldLimit(EntField field);
// Whether a typed key (a character; '\b' for backspace) is taken by the field. Only the e-mail,
// telephone and QQ fields drop keys.
bool KeyAllowed(EntField field, char32_t key);
// The first character of the text that the field would drop as a key; 0 when there is none.
char32_t FirstRefusedKey(EntField field, const std::string& text);

// What the page shows: the field values (a list's value is its selected entry, "" for none) and the
// entries of the five lists.
struct EntInfoView {
    std::string shortName, fullName, fullNameHint, webSite, description, domain;
    double founded = 0; // days since 1899-12-30; 0 when the record has no founding date
    std::string industry, subIndustry, province, city, district;
    std::string address, contact, email, tel, qq;

    std::vector<std::string> industries, subIndustries, provinces, cities, districts;
};

class EntInfoController {
public:
    explicit EntInfoController(TIMRoot& root) : root_(root) {}

    // The page's load at its first showing: the lookups, then the enterprise record with its
    // selections. Later calls do nothing. A record that cannot be read leaves the fields as they are.
    void Load();
    bool Loaded() const { return loaded_; }

    // A choice in a list: the lists below it are filled again without a selection.
    void ChooseIndustry(const std::string& industry);
    void ChooseProvince(const std::string& province);
    void ChooseCity(const std::string& city);
    // A choice in the lists without others below them.
    void ChooseSubIndustry(const std::string& subIndustry) { view.subIndustry = subIndustry; }
    void ChooseDistrict(const std::string& district) { view.district = district; }

    // "保存" / "下一步": the checks in order (a warning box and the field to focus on the first failure),
    // then the save; in guide mode the guide moves on, otherwise the success box. True when saved.
    bool Save();
    // The field the last failed check asks to focus (None when it is a list or nothing failed).
    EntField FocusField() const { return focus_; }

    bool ButtonEnabled() const { return buttonEnabled_; }
    // "下一步" in guide mode, "保存" otherwise.
    std::string SaveCaption() const;

    EntInfoView view;

private:
    // Checks the trimmed values; on a failure shows its box, sets the focus and returns false.
    bool CheckFields(const EntInfoView& trimmed);
    bool Refuse(const char* message, EntField field);
    void SelectIn(const std::vector<std::string>& list, const std::string& value, std::string& selected);

    TIMRoot& root_;
    bool loaded_ = false;
    bool buttonEnabled_ = true;
    EntField focus_ = EntField::None;
};

} // namespace core
