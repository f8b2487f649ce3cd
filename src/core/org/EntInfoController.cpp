/*
 * Backs the enterprise page. Load reads the lookup lists and the enterprise record once and builds
 * the view, keeping each list's selection only if it is one of that list's entries. The Choose
 * methods refill the dependent lists as the user picks. Save trims a copy of the view and runs
 * CheckFields, whose first failure shows a warning and records the field to focus; it then writes
 * the record and either advances the guide or shows the success box. The free functions give the
 * per-field length limits and key filters that the page's edits use.
 */
#include "core/org/EntInfoController.h"

#include "core/app/ProcessState.h"
#include "core/app/TIMRoot.h"
#include "core/db/DateTimeValue.h"
#include "core/org/AdminAccount.h"
#include "core/org/OrgText.h"
#include "core/org/TOrgMgr.h"

#include <algorithm>
#include <ctime>
#include <exception>

namespace core {

namespace {

// Characters refused in the names, address, contact and e-mail; the web-site set leaves out the
// slash so that URLs pass.
constexpr std::string_view kForbiddenAll = "`\\\"';/";
constexpr std::string_view kForbiddenInWebSite = "`\\\"';";

bool Holds(const std::string& text, std::string_view characters) {
    return text.find_first_of(characters) != std::string::npos;
}

bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The next code point of UTF-8 text at `i` (advancing `i`); invalid bytes count as themselves.
char32_t NextCharacter(const std::string& text, size_t& i) {
    unsigned char c = static_cast<unsigned char>(text[i++]);
    if (c < 0x80)
        return c;
    // The lead byte gives the count of continuation bytes, and its mask keeps the payload bits. C3
    // A9 has one extra byte, so cp starts at 0x03 and becomes (0x03 << 6) | 0x29 = 0xE9. Text that
    // ends early returns the bits read so far.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra && i < text.size(); ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    return cp;
}

// The local calendar day as days since 1899-12-30 (the date picker's start without a founding date).
double Today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    // The date goes through the same text parser used for SQL dates; if that yields nothing the
    // result is 0, the value for no date.
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return DateTimeFromSqlText(text).value_or(0.0);
}

} // namespace

size_t FieldLimit(EntField field) {
    switch (field) {
    case EntField::ShortName:
    case EntField::Contact:
    case EntField::QQ:
        return 20;
    case EntField::FullName:
        return 30;
    case EntField::WebSite:
        return 90;
    case EntField::Description:
        return 128;
    case EntField::Address:
        return 100;
    case EntField::Email:
    case EntField::Tel:
        return 32;
    default:
        // The founding date, the list fields and None have no text limit.
        return 0;
    }
}

bool KeyAllowed(EntField field, char32_t key) {
    bool digit = key >= '0' && key <= '9';
    bool letter = (key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z');
    switch (field) {
    case EntField::Email:
        // Backspace is taken in every filtered field so that editing still works.
        return key == '\b' || digit || letter || key == '-' || key == '.' || key == '@' || key == '_';
    case EntField::Tel:
        return key == '\b' || digit || key == ',' || key == '-';
    case EntField::QQ:
        return key == '\b' || digit;
    default:
        return true;
    }
}

char32_t FirstRefusedKey(EntField field, const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        char32_t key = NextCharacter(text, i);
        // Backspace counts as refused here, although KeyAllowed takes it as a key, so pasted text
        // holding one is reported.
        if (key == '\b' || !KeyAllowed(field, key))
            return key;
    }
    return 0;
}

std::string EntInfoController::SaveCaption() const {
    return GuideMode() ? entinfo_texts::kNext : entinfo_texts::kSave;
}

void EntInfoController::SelectIn(const std::vector<std::string>& list, const std::string& value,
                                 std::string& selected) {
    selected = Contains(list, value) ? value : std::string();
}

void EntInfoController::Load() {
    if (loaded_)
        return;
    // The flag is set before the reads, so a load that throws is not retried by a later call.
    loaded_ = true;
    root_.SetBusy(true);
    buttonEnabled_ = false;
    try {
        TOrgMgr& org = root_.OrgMgr();
        org.LoadLookups();
        TEntInfo record = LoadSession(root_, CurrentSignIn().accountId);
        // An empty enterprise name means the record could not be read; the view then stays as it
        // was.
        if (!record.AccountName.empty()) {
            EntInfoView v;
            v.provinces = ListLines(org.ProvinceList());
            v.industries = ListLines(org.IndustryList());
            v.domain = record.Domain;
            v.fullName = record.AccountName;
            v.fullNameHint = record.AccountName;
            v.shortName = record.AccountNameExt;
            v.description = record.Memo;
            // With no stored founding date the picker starts at today.
            v.founded = record.CreateDate > 0 ? record.CreateDate : Today();
            v.webSite = record.HomeUrl;
            v.address = record.Addr;
            v.contact = record.LawOnwer;
            v.email = record.Email;
            v.tel = record.Tel;
            v.qq = record.QQ;
            // Each selection is made before the list below it is fetched, because the lower list
            // depends on it. A stored value not found among the entries gives "", and the next
            // list is then fetched for "".
            SelectIn(v.industries, record.Industry, v.industry);
            v.subIndustries = ListLines(org.SubIndustriesOf(v.industry));
            SelectIn(v.subIndustries, record.SubIndustry, v.subIndustry);
            SelectIn(v.provinces, record.Province, v.province);
            v.cities = ListLines(org.CitiesOf(v.province));
            SelectIn(v.cities, record.City, v.city);
            v.districts = ListLines(org.AreasOf(v.province, v.city));
            SelectIn(v.districts, record.District, v.district);
            view = std::move(v);
        }
    } catch (const std::exception& e) {
        DebugTrace(e.what());
    }
    buttonEnabled_ = true;
    root_.SetBusy(false);
}

void EntInfoController::ChooseIndustry(const std::string& industry) {
    view.industry = industry;
    view.subIndustries = ListLines(root_.OrgMgr().SubIndustriesOf(industry));
    view.subIndustry.clear();
}

void EntInfoController::ChooseProvince(const std::string& province) {
    view.province = province;
    // The city is cleared, so the districts tied to it are cleared too rather than left over from
    // the old province.
    view.districts.clear();
    view.district.clear();
    view.cities = ListLines(root_.OrgMgr().CitiesOf(province));
    view.city.clear();
}

void EntInfoController::ChooseCity(const std::string& city) {
    view.city = city;
    view.districts = ListLines(root_.OrgMgr().AreasOf(view.province, city));
    view.district.clear();
}

bool EntInfoController::Refuse(const char* message, EntField field) {
    root_.GetPrompter().ServerWarning(message);
    focus_ = field;
    return false;
}

bool EntInfoController::CheckFields(const EntInfoView& t) {
    using namespace entinfo_texts;
    // The required fields are checked first, and only then the forbidden characters, so an empty
    // field is reported before a bad one.
    if (t.fullName.empty())
        return Refuse(kNoFullName, EntField::FullName);
    if (t.shortName.empty())
        return Refuse(kNoShortName, EntField::ShortName);
    // Lists take no focus, so their failures leave the focus at None.
    if (t.province.empty())
        return Refuse(kNoProvince, EntField::None);
    if (t.city.empty())
        return Refuse(kNoCity, EntField::None);
    if (t.industry.empty())
        return Refuse(kNoIndustry, EntField::None);
    if (t.contact.empty())
        return Refuse(kNoContact, EntField::Contact);
    if (t.email.empty())
        return Refuse(kNoEmail, EntField::Email);
    if (t.address.empty())
        return Refuse(kNoAddress, EntField::Address);

    if (Holds(t.fullName, kForbiddenAll))
        return Refuse(kBadName, EntField::FullName);
    if (Holds(t.shortName, kForbiddenAll))
        return Refuse(kBadName, EntField::ShortName);
    // The web site is optional; telephone, QQ, description, district and sub-industry are not
    // checked here.
    if (!t.webSite.empty() && Holds(t.webSite, kForbiddenInWebSite))
        return Refuse(kBadWebSite, EntField::WebSite);
    if (Holds(t.address, kForbiddenAll))
        return Refuse(kBadAddress, EntField::Address);
    if (Holds(t.contact, kForbiddenAll))
        return Refuse(kBadContact, EntField::Contact);
    if (Holds(t.email, kForbiddenAll))
        return Refuse(kBadEmail, EntField::Email);
    return true;
}

bool EntInfoController::Save() {
    focus_ = EntField::None;
    // Trimming works on a copy, so the page keeps the text as typed; the domain and the founding
    // date are copied unchanged.
    EntInfoView t = view;
    for (std::string* text :
         {&t.shortName, &t.fullName, &t.webSite, &t.description, &t.industry, &t.subIndustry, &t.province,
          &t.city, &t.district, &t.address, &t.contact, &t.email, &t.tel, &t.qq})
        *text = TrimSpace(*text);
    if (!CheckFields(t))
        return false;

    buttonEnabled_ = false;
    bool saved = false;
    try {
        TEntInfo record;
        record.AccountName = t.fullName;
        record.AccountNameExt = t.shortName;
        record.Domain = t.domain;
        record.HomeUrl = t.webSite;
        record.Industry = t.industry;
        record.SubIndustry = t.subIndustry;
        record.Memo = t.description;
        record.CreateDate = t.founded;
        record.Province = t.province;
        record.City = t.city;
        record.District = t.district;
        record.Addr = t.address;
        record.LawOnwer = t.contact;
        record.Tel = t.tel;
        record.Email = t.email;
        record.QQ = t.qq;
        saved = root_.OrgMgr().SaveEnterprise(CurrentSignIn().accountId, record);
        buttonEnabled_ = true;
        if (saved) {
            if (GuideMode()) {
                // In guide mode a successful save stores guide index 1 and posts step 2 instead of
                // showing the success box.
                root_.OrgMgr().SetOrgGuideIndex(1);
                root_.PostGuideStep(2);
            } else {
                root_.GetPrompter().ServerInformation(entinfo_texts::kSaved);
            }
        }
    } catch (const std::exception& e) {
        DebugTrace(e.what());
        // An exception after SaveEnterprise returned true still counts as not saved.
        saved = false;
    }
    buttonEnabled_ = true;
    // The web organisation page is reloaded after every attempt that passed the checks, saved or
    // not.
    root_.ReloadWebOrganisationPage();
    return saved;
}

} // namespace core
