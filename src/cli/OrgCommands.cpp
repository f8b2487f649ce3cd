// imcfg commands of the organisation pages: the enterprise information, the groups and the user search.

#include "cli/Cli.h"
#include "cli/CliPrompter.h"
#include "core/app/ProcessState.h"
#include "core/app/TIMRoot.h"
#include "core/db/DateTimeValue.h"
#include "core/org/AdminAccount.h"
#include "core/org/ConferenceController.h"
#include "core/org/EntInfoController.h"
#include "core/org/OrgText.h"
#include "core/org/TConferMgr.h"
#include "core/org/TOrgMgr.h"
#include "core/org/UserPicker.h"
#include "core/org/UserSelectController.h"
#include "core/util/TextUtil.h"

#include <algorithm>
#include <optional>

namespace cli {
namespace {

namespace et = core::entinfo_texts;
using core::EntField;

// The message every command here gives when its Session cannot open.
constexpr const char* kNoDatabase = "当前数据库服务不正常，请检查！";

// The terminal's boxes, counted.
class CountingPrompter : public CliPrompter {
public:
    // yes is passed to CliPrompter unchanged; counting is all this class adds.
    explicit CountingPrompter(bool yes) : CliPrompter(yes) {}
    // Records every box before the terminal shows it, and whether it carried the warning icon.
    // After a failed action, callers can then tell whether a message was already printed.
    core::PromptAnswer Show(const core::PromptRequest& request) override {
        ++boxes;
        lastWasWarning = request.icon == core::PromptIcon::Warning;
        return CliPrompter::Show(request);
    }
    // Never reset, so these cover every box over the prompter's whole lifetime.
    int boxes = 0;
    bool lastWasWarning = false;
};

// The root of a command with the enterprise of the installation's database loaded.
struct Session {
    // prompter is declared before root, so it is built first and root receives a constructed
    // object; swapping the two fields would hand root an unbuilt prompter.
    explicit Session(bool yes) : prompter(yes), root(prompter) {}
    // Factories are configured and the directory connected first; on failure nothing is loaded. On
    // success, the current account is loaded and then the session of the signed-in account id, in
    // that order.
    bool Open() {
        root.ConfigureFactories();
        if (!root.ConnectDirectory())
            return false;
        root.LoadCurrentAccount();
        core::LoadSession(root, core::CurrentSignIn().accountId);
        return true;
    }
    CountingPrompter prompter;
    core::TIMRoot root;
};

// Takes "--NAME VALUE" out of the words; false when NAME is there without a value.
bool TakeOption(Args& words, const std::string& name, std::string& value, bool& given) {
    // Only the first occurrence is taken, so a repeated --NAME stays in words and fails the
    // caller's emptiness check. An absent option leaves value and given untouched and still
    // returns true.
    auto it = std::find(words.begin(), words.end(), "--" + name);
    if (it == words.end())
        return true;
    if (it + 1 == words.end())
        return false;
    value = *(it + 1);
    given = true;
    // Removing both the flag and its value is what lets callers detect leftover words.
    words.erase(it, it + 2);
    return true;
}

// ---- enterprise ----

struct TextOption {
    const char* name;
    EntField field;
    // A pointer to the EntInfoView string this option fills, so one loop can both parse into, and
    // copy out of, any of the fields.
    std::string core::EntInfoView::*member;
};

// Nine free-text options, indexed by position by the parallel given[] flags in SaveEnterprise.
const TextOption kTextOptions[] = {
    {"full-name", EntField::FullName, &core::EntInfoView::fullName},
    {"short-name", EntField::ShortName, &core::EntInfoView::shortName},
    {"website", EntField::WebSite, &core::EntInfoView::webSite},
    {"description", EntField::Description, &core::EntInfoView::description},
    {"address", EntField::Address, &core::EntInfoView::address},
    {"contact", EntField::Contact, &core::EntInfoView::contact},
    {"email", EntField::Email, &core::EntInfoView::email},
    {"tel", EntField::Tel, &core::EntInfoView::tel},
    {"qq", EntField::QQ, &core::EntInfoView::qq},
};

// Trims the spaces around the page's label text for terminal output.
std::string Label(const char* label) {
    return core::TrimSpace(label);
}

int ShowEnterprise(const core::EntInfoView& v) {
    Print(Label(et::kDomainLabel) + " " + v.domain);
    Print(Label(et::kFullNameLabel) + " " + v.fullName);
    Print(Label(et::kShortNameLabel) + " " + v.shortName);
    Print(Label(et::kWebSiteLabel) + " " + v.webSite);
    Print(Label(et::kDescriptionLabel) + " " + v.description);
    // Only the first ten characters of the day text are printed, the length of yyyy-mm-dd.
    Print(Label(et::kFoundedLabel) + " " + core::SqlDayText(v.founded).substr(0, 10));
    // Industry and sub-industry share a line, as do province, city and district, separated by
    // spaces.
    Print(Label(et::kIndustryLabel) + " " + v.industry + " " + v.subIndustry);
    Print(Label(et::kRegionLabel) + " " + v.province + " " + v.city + " " + v.district);
    Print(Label(et::kAddressLabel) + " " + v.address);
    Print(Label(et::kContactLabel) + " " + v.contact);
    Print(Label(et::kEmailLabel) + " " + v.email);
    Print(Label(et::kTelLabel) + " " + v.tel);
    return Print(Label(et::kQQLabel) + " " + v.qq);
}

// Chooses `value` in a list the way the page's drop-down does; an entry that is not offered fails.
bool ChooseIn(const std::vector<std::string>& list, const std::string& value, const char* what) {
    // An empty value is accepted without any lookup. Otherwise the message lists every offered
    // entry joined by ", ": for the list {A, B} and the value C it reads: ... "C" is not in the
    // list (A, B).
    if (value.empty() || std::find(list.begin(), list.end(), value) != list.end())
        return true;
    std::string offered;
    for (const std::string& entry : list)
        offered += (offered.empty() ? "" : ", ") + entry;
    Fail(std::string(what) + " \"" + value + "\" is not in the list (" + offered + ")");
    return false;
}

int SaveEnterprise(const CommandGroup& self, Args words) {
    core::EntInfoView changes;
    // given[i] records whether kTextOptions[i] was on the command line; it starts all false.
    bool given[std::size(kTextOptions)] = {};
    // The text options are taken first, each written straight into its member of changes; a flag
    // without a value stops with the usage.
    for (size_t i = 0; i < std::size(kTextOptions); ++i)
        if (!TakeOption(words, kTextOptions[i].name, changes.*kTextOptions[i].member, given[i]))
            return Usage(self, false);
    std::string founded, industry, subIndustry, province, city, district;
    bool hasFounded = false, hasIndustry = false, hasSub = false, hasProvince = false, hasCity = false,
         hasDistrict = false;
    // The chain stops at the first option that lacks a value. Once every option is removed, any
    // word left over, including a repeated option, makes the command invalid.
    if (!TakeOption(words, "founded", founded, hasFounded) ||
        !TakeOption(words, "industry", industry, hasIndustry) ||
        !TakeOption(words, "sub-industry", subIndustry, hasSub) ||
        !TakeOption(words, "province", province, hasProvince) || !TakeOption(words, "city", city, hasCity) ||
        !TakeOption(words, "district", district, hasDistrict) || !words.empty())
        return Usage(self, false);

    // The page's fields take only so many characters, and three of them only some keys.
    for (size_t i = 0; i < std::size(kTextOptions); ++i) {
        // Only given options are checked, so fields the user did not touch are never measured.
        if (!given[i])
            continue;
        const TextOption& o = kTextOptions[i];
        const std::string& value = changes.*o.member;
        // Length is counted in characters by CharacterCount, not in bytes, and compared with the
        // field's limit.
        if (core::CharacterCount(value) > core::FieldLimit(o.field))
            return Fail(std::string("--") + o.name + " takes at most " +
                        std::to_string(core::FieldLimit(o.field)) + " characters");
        // A non-zero key from FirstRefusedKey means the value holds a character the field refuses.
        if (core::FirstRefusedKey(o.field, value) != 0)
            return Fail(std::string("--") + o.name + " holds a character the field does not take");
    }
    std::optional<double> day;
    // day is assigned inside the condition; when the text does not parse it stays empty and the
    // command fails.
    if (hasFounded && !(day = core::DateTimeFromSqlText(founded)))
        return Fail("--founded takes a date as yyyy-mm-dd");

    // All argument checks run before this point, so bad input fails without connecting to the
    // database.
    Session s(false);
    if (!s.Open())
        return Fail(kNoDatabase);
    core::EntInfoController page(s.root);
    // Load fills page.view. If both the full name and its hint stay empty, the record is taken as
    // unread and nothing is saved.
    page.Load();
    if (page.view.fullName.empty() && page.view.fullNameHint.empty())
        return Fail("the enterprise record could not be read");
    // Only given fields overwrite the loaded view, so every other field keeps its stored value.
    for (size_t i = 0; i < std::size(kTextOptions); ++i)
        if (given[i])
            page.view.*kTextOptions[i].member = changes.*kTextOptions[i].member;
    if (hasFounded)
        page.view.founded = *day;
    // Industry is chosen before sub-industry, and province before city before district. Each
    // ChooseIn reads page.view's list only after the earlier Choose calls have run.
    if (hasIndustry) {
        // ChooseIn has already printed its failure, so only the exit code is returned.
        if (!ChooseIn(page.view.industries, industry, "industry"))
            return 1;
        page.ChooseIndustry(industry);
    }
    if (hasSub) {
        if (!ChooseIn(page.view.subIndustries, subIndustry, "sub-industry"))
            return 1;
        page.ChooseSubIndustry(subIndustry);
    }
    if (hasProvince) {
        if (!ChooseIn(page.view.provinces, province, "province"))
            return 1;
        page.ChooseProvince(province);
    }
    if (hasCity) {
        if (!ChooseIn(page.view.cities, city, "city"))
            return 1;
        page.ChooseCity(city);
    }
    if (hasDistrict) {
        if (!ChooseIn(page.view.districts, district, "district"))
            return 1;
        page.ChooseDistrict(district);
    }
    // Save's false alone does not tell whether a message was shown; the prompter's box count does.
    if (page.Save())
        return 0;
    if (s.prompter.boxes > 0)
        return 1; // a failed check has printed its box
    return Fail("the enterprise information could not be saved");
}

int Lookup(const Args& a, const CommandGroup& self) {
    const size_t words = a.size();
    // a[0] is "lookup" itself. Accepted forms: provinces or industries alone (2 words), cities or
    // sub-industries plus a name (3), and districts plus a province and a city (4).
    bool known = words >= 2 && (((a[1] == "provinces" || a[1] == "industries") && words == 2) ||
                                ((a[1] == "cities" || a[1] == "sub-industries") && words == 3) ||
                                (a[1] == "districts" && words == 4));
    if (!known)
        return Usage(self, false);
    Session s(false);
    if (!s.Open())
        return Fail(kNoDatabase);
    // Lookups are loaded once before any list is asked for; each list comes back as one string and
    // is split into lines for printing.
    core::TOrgMgr& org = s.root.OrgMgr();
    org.LoadLookups();
    std::string list;
    if (a[1] == "provinces")
        list = org.ProvinceList();
    else if (a[1] == "industries")
        list = org.IndustryList();
    else if (a[1] == "cities")
        list = org.CitiesOf(a[2]);
    else if (a[1] == "districts")
        list = org.AreasOf(a[2], a[3]);
    else
        list = org.SubIndustriesOf(a[2]);
    for (const std::string& line : core::ListLines(list))
        Print(line);
    return 0;
}

int RunEnterprise(const CommandGroup& self, const Args& a) {
    if (a.empty())
        return Usage(self, false);
    // show takes no further words. save gets the words after "save". lookup gets the whole list,
    // because Lookup reads from a[1].
    if (a[0] == "show" && a.size() == 1) {
        Session s(false);
        if (!s.Open())
            return Fail(kNoDatabase);
        core::EntInfoController page(s.root);
        page.Load();
        return ShowEnterprise(page.view);
    }
    if (a[0] == "save")
        return SaveEnterprise(self, Args(a.begin() + 1, a.end()));
    if (a[0] == "lookup")
        return Lookup(a, self);
    return Usage(self, false);
}

// ---- groups ----

// The picker of the command line: picks the offered user with the given JID (letter case ignored).
class ChosenUser : public core::UserPicker {
public:
    // root is held by reference, so the picker must not outlive the Session whose root it was
    // given.
    ChosenUser(core::TIMRoot& root, std::string jid) : root_(root), jid_(std::move(jid)) {}
    // Loads the selection list for memberList and returns the first row whose JID matches jid_
    // ignoring case; with no match it returns a default-constructed record.
    core::TTranUserRcd PickUser(const std::string& memberList) override {
        core::UserSelectController picker(root_, memberList);
        picker.Load();
        for (const core::TTranUserRcd& user : picker.Users().rows)
            if (core::SameTextIgnoringCase(user.JID, jid_))
                return user;
        return core::TTranUserRcd();
    }

private:
    core::TIMRoot& root_;
    std::string jid_;
};

void PrintRooms(const core::ConferenceController& page) {
    // One tab-separated line per room, then the page's count line.
    for (const core::RoomRow& r : page.Rooms().rows)
        Print(r.RoomID + "\t" + r.RoomName + "\t" + r.RoomOwner + "\t" + r.OwnerJID + "\t" + r.CreateDate +
              "\t" + r.LastUseDate);
    Print(page.CountLine());
}

// The page's current row on the room with that id; false when it is not listed.
bool SelectRoom(core::ConferenceController& page, const std::string& roomId) {
    // The first room with an equal id wins, and the comparison keeps letter case; its position in
    // Rooms().rows becomes the page's row index.
    const auto& rows = page.Rooms().rows;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].RoomID == roomId) {
            page.SelectRow(static_cast<int>(i));
            return true;
        }
    }
    return false;
}

int RunGroups(const CommandGroup& self, const Args& a) {
    Args words(a);
    // --yes may stand anywhere; std::erase removes every copy and returns how many it removed.
    bool yes = std::erase(words, "--yes") > 0;
    if (words.empty())
        return Usage(self, false);
    const std::string& op = words[0];
    // list covers both list and search, each with its exact word count.
    bool list = (op == "list" && words.size() == 1) || (op == "search" && words.size() == 2);
    bool members = op == "members" && words.size() == 2;
    bool remove = op == "delete" && words.size() == 2;
    bool handOver = op == "handover" && words.size() == 3;
    // --yes is refused for every operation except delete and handover.
    if (!(list || members || remove || handOver) || (yes && !(remove || handOver)))
        return Usage(self, false);
    // handover without --yes fails before the database is opened. delete without --yes goes on
    // and, if it does not succeed, reaches the same message further down.
    if (handOver && !yes)
        return Fail("nothing changed: give --yes to confirm");

    Session s(yes);
    if (!s.Open())
        return Fail(kNoDatabase);
    // The JID matters only for handover; every other operation gets an empty one.
    ChosenUser picker(s.root, handOver ? words[2] : std::string());
    core::ConferenceController page(s.root, picker);
    // members asks the conference manager directly and never loads the page's list.
    if (members) {
        std::string lines;
        if (!s.root.ConferMgr().CheckRoom(words[1], lines))
            return Fail(core::conference_texts::kRoomGone);
        for (const std::string& line : core::ListLines(lines))
            Print(line);
        return 0;
    }
    // search trims its keyword; list loads with an empty filter.
    page.LoadList(op == "search" ? core::TrimSpace(words[1]) : std::string());
    if (list) {
        PrintRooms(page);
        return 0;
    }
    // delete and handover need the room in the loaded list; SelectRoom makes it the row the page
    // acts on.
    if (!SelectRoom(page, words[1]))
        return Fail(core::conference_texts::kRoomGone);
    bool done = remove ? page.DeleteRoom() : page.HandOverRoom();
    if (done)
        return Print("ok");
    // After a failure the checks run from the most specific: a warning box already shown, then a
    // handover that showed no box at all, then a missing --yes, then a generic failure.
    if (s.prompter.lastWasWarning)
        return 1; // the warning has been printed
    // A handover that failed without any box is reported as the new owner not being found among
    // the group's members.
    if (handOver && s.prompter.boxes == 0)
        return Fail("\"" + words[2] + "\" is not a member of the group who can take it over");
    if (!yes)
        return Fail("nothing changed: give --yes to confirm");
    return Fail(remove ? "the group could not be deleted" : "the group could not be handed over");
}

// ---- users ----

int RunUsers(const CommandGroup& self, const Args& a) {
    if (a.size() != 2 || a[0] != "search")
        return Usage(self, false);
    Session s(false);
    if (!s.Open())
        return Fail(kNoDatabase);
    // Loads every user through an empty member list and searches with kSearchBopomofo.
    // m.second.index is the match's position in the collection and is used to read both the record
    // and the initials.
    core::UserSelectController picker(s.root, std::string());
    picker.Load();
    for (const core::SearchMatch& m : picker.Collection().Search(core::kSearchBopomofo, a[1])) {
        const core::TTranUserRcd& user = picker.Collection().Item(m.second.index).Data();
        Print(user.UserName + "\t" + user.JID + "\t" + picker.Collection().Item(m.second.index).Initials());
    }
    return 0;
}

} // namespace

// Registers three groups; each usage text lists the forms the matching Run function accepts.
void RegisterOrgCommands(std::vector<CommandGroup>& groups) {
    AddGroup(groups, "enterprise",
             "  enterprise show\n"
             "  enterprise save [--full-name TEXT] [--short-name TEXT] [--website URL] [--description TEXT]\n"
             "                  [--founded YYYY-MM-DD] [--industry NAME] [--sub-industry NAME]\n"
             "                  [--province NAME] [--city NAME] [--district NAME] [--address TEXT]\n"
             "                  [--contact NAME] [--email ADDRESS] [--tel NUMBERS] [--qq NUMBER]\n"
             "  enterprise lookup provinces|industries\n"
             "  enterprise lookup cities PROVINCE | districts PROVINCE CITY | sub-industries INDUSTRY\n",
             RunEnterprise);
    AddGroup(groups, "groups",
             "  groups list\n"
             "  groups search KEYWORD\n"
             "  groups members ROOMID\n"
             "  groups delete ROOMID [--yes]\n"
             "  groups handover ROOMID NEW-OWNER-JID [--yes]\n",
             RunGroups);
    AddGroup(groups, "users", "  users search TEXT\n", RunUsers);
}

} // namespace cli
