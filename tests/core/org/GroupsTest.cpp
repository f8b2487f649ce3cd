/*
 * Tests the group page on the IM database: listing, keyword search, member lookup, deletion and
 * owner hand-over through ConferenceController and TConferMgr, plus IPC registration of the IM
 * client. SetUp adds three rooms whose IDs start with h1, two of them differing only where a LIKE
 * wildcard would match. TearDown removes those rooms and renames the roles table back if a test
 * left it renamed. FakePicker stands in for the user picker, and PageAt loads the list with a
 * named room as the current row.
 */
#include "core/app/ProcessState.h"
#include "core/app/TIMRoot.h"
#include "core/config/ConfigStore.h"
#include "core/integrations/TKV_IPCCaller.h"
#include "core/org/ConferenceController.h"
#include "core/org/TConferMgr.h"
#include "core/org/UserPicker.h"
#include "support/DbTestSupport.h"
#include "support/RootDbTest.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <functional>

using namespace core;
namespace texts = core::conference_texts;

namespace {

// Records the member lists it is shown with and answers with a scripted user.
class FakePicker : public UserPicker {
public:
    // Records the member list and runs the optional hook, which lets a test change the database
    // after the room check. It then returns the scripted user; a default-built answer stands for a
    // cancelled pick.
    TTranUserRcd PickUser(const std::string& memberList) override {
        shownWith.push_back(memberList);
        if (whenShown)
            whenShown();
        return answer;
    }
    std::vector<std::string> shownWith;
    TTranUserRcd answer;
    std::function<void()> whenShown;
};

class GroupsDb : public testsupport::RootDbTest {
protected:
    void SetUp() override {
        // ASSERT_NO_FATAL_FAILURE stops SetUp here when the base setup failed, before any insert
        // runs.
        ASSERT_NO_FATAL_FAILURE(RootDbTest::SetUp());
        // Rooms of the test's own, removed again at the end.
        Exec(
            "insert into t_conference_info (roomid, roomname, owner, add_time, Last_time, persistant) values "
            "('h1_a@conference.qinghe.local', '测试群甲', 'lina@qinghe.local', 1600000000, 1600000100, 1), "
            "('h1xa@conference.qinghe.local', '测试群乙', 'zhaolei@qinghe.local', 1600000000, 1600000100, "
            "1), "
            "('h1solo@conference.qinghe.local', '独自群', 'wangfang@qinghe.local', 1600000000, 1600000100, "
            "1)");
        // The solo room's only role row spells its owner's JID in different case from the owner
        // column of the room row.
        Exec("insert into t_conference_roles (roomid, userid, role) values "
             "('h1_a@conference.qinghe.local', 'lina@qinghe.local', '10'), "
             "('h1_a@conference.qinghe.local', 'zhangwei@qinghe.local', '1'), "
             "('h1xa@conference.qinghe.local', 'zhaolei@qinghe.local', '10'), "
             "('h1xa@conference.qinghe.local', 'admin@qinghe.local', '1'), "
             "('h1solo@conference.qinghe.local', 'WangFang@qinghe.local', '10')");
    }
    void TearDown() override {
        // The rename runs unchecked because it fails whenever the table is already in place. The
        // h1 prefix limits both deletes to this fixture's rooms.
        if (root && root->IMFactory().Connect()) {
            root->IMFactory().Exec().ExecSql("rename table t_conference_roles_h1 to t_conference_roles");
            Exec("delete from t_conference_info where roomid like 'h1%'");
            Exec("delete from t_conference_roles where roomid like 'h1%'");
        }
        RootDbTest::TearDown();
    }

    // A failing ASSERT inside a void helper returns from the helper only; the test goes on.
    void Exec(const std::string& sql) {
        ASSERT_TRUE(root->IMFactory().Connect());
        ASSERT_TRUE(root->IMFactory().Exec().ExecSql(sql)) << sql;
    }
    std::string Value(const std::string& sql) {
        EXPECT_TRUE(root->IMFactory().Connect());
        EXPECT_TRUE(root->IMFactory().Exec().Query(sql)) << sql;
        return root->Entity().ReadValue(0);
    }
    std::vector<std::string> Names(const ConferenceController& page) {
        std::vector<std::string> names;
        for (const RoomRow& r : page.Rooms().rows)
            names.push_back(r.RoomName);
        return names;
    }
    // The page with its list loaded and the named room as the current row.
    std::unique_ptr<ConferenceController> PageAt(const std::string& roomName) {
        auto page = std::make_unique<ConferenceController>(*root, picker);
        // An empty keyword loads every visible room.
        page->LoadList("");
        // If a name occurs more than once, the last matching row ends up selected.
        for (size_t i = 0; i < page->Rooms().rows.size(); ++i)
            if (page->Rooms().rows[i].RoomName == roomName)
                page->SelectRow(static_cast<int>(i));
        // Fails when the name is missing, since the cursor then stays where LoadList put it.
        EXPECT_EQ(page->Rooms().rows[page->Rooms().cursor].RoomName, roomName);
        return page;
    }

    FakePicker picker;
};

} // namespace

// Seven rooms are listed: the sample's rooms plus the three h1 rooms, without the one marked
// persistant 2. Before LoadList the count line reads 0 and actions are off. Afterwards the first
// row is current, and each row carries the owner's name, the owner's JID and a 19-character
// creation time.
TEST_F(GroupsDb, TheListHoldsTheDomainsRoomsWithOwnersButNeverTheHiddenOnes) {
    ConferenceController page(*root, picker);
    EXPECT_EQ(page.CountLine(), "当前群组个数: 0个");
    EXPECT_FALSE(page.ActionsEnabled());
    page.LoadList("");
    ASSERT_TRUE(page.Rooms().open);
    std::vector<std::string> names = Names(page);
    EXPECT_EQ(names.size(), 7u);
    EXPECT_EQ(std::count(names.begin(), names.end(), "已归档群"), 0); // persistant 2
    EXPECT_EQ(page.CountLine(), "当前群组个数: 7个");
    EXPECT_TRUE(page.ActionsEnabled());
    EXPECT_TRUE(page.SearchEnabled());
    EXPECT_TRUE(page.BackEnabled());
    EXPECT_FALSE(root->Busy());
    auto at = std::find(names.begin(), names.end(), "研发讨论组");
    ASSERT_NE(at, names.end());
    const RoomRow& dev = page.Rooms().rows[at - names.begin()];
    EXPECT_EQ(dev.RoomName, "研发讨论组");
    EXPECT_EQ(dev.RoomOwner, "张伟");
    EXPECT_EQ(dev.OwnerJID, "zhangwei@qinghe.local");
    EXPECT_EQ(dev.RoomID, "dev@conference.qinghe.local");
    EXPECT_EQ(dev.CreateDate.size(), 19u);
    EXPECT_EQ(page.Rooms().cursor, 0);
}

TEST_F(GroupsDb, KeywordsMatchRoomNamesAndOwnersOfTheDomain) {
    ConferenceController page(*root, picker);
    struct Case {
        const char* keyword;
        std::vector<std::string> names;
    } cases[] = {
        {"研发", {"研发讨论组"}},
        {"wangfang", {"市场部群", "独自群"}}, // a part of the owner's JID
        {"`市场`", {"市场部群"}},             // backquotes are removed
        {"  测试群甲 ", {"测试群甲"}},        // the search text is trimmed
    };
    for (const auto& c : cases) {
        page.Search(c.keyword);
        EXPECT_EQ(Names(page), c.names) << c.keyword;
        EXPECT_EQ(page.CountLine(), "当前群组个数: " + std::to_string(c.names.size()) + "个");
    }
    // A search that finds nothing closes the rooms and turns actions off but keeps the last count
    // line; BackToList loads all seven rooms again.
    page.Search("没有这样的群");
    EXPECT_FALSE(page.Rooms().open);
    EXPECT_FALSE(page.ActionsEnabled());
    EXPECT_EQ(page.CountLine(), "当前群组个数: 1个"); // keeps its text
    page.BackToList();
    EXPECT_EQ(page.Rooms().rows.size(), 7u);
}

TEST_F(GroupsDb, MembersOfARoomAreThoseOfThatRoomOnly) {
    // "h1_a" would match "h1xa" as a LIKE pattern.
    EXPECT_EQ(root->ConferMgr().RoomMembers("h1_a@conference.qinghe.local"),
              "lina@qinghe.local\r\nzhangwei@qinghe.local");
    // False for an unknown room; otherwise members gets the room's user IDs joined by CRLF.
    std::string members;
    EXPECT_FALSE(root->ConferMgr().CheckRoom("nosuch@conference.qinghe.local", members));
    EXPECT_TRUE(root->ConferMgr().CheckRoom("h1xa@conference.qinghe.local", members));
    EXPECT_EQ(members, "zhaolei@qinghe.local\r\nadmin@qinghe.local");
}

// onChange collects each non-empty work status, showing that the deleting status is set during the
// delete and cleared afterwards. The first call takes the default No and deletes nothing. With
// Yes, the room and its role rows go, the other h1 room's roles stay, and the list reloads with
// six rows.
TEST_F(GroupsDb, DeletingAsksFirstAndRemovesTheRoomWithItsRoles) {
    auto page = PageAt("测试群甲");
    std::vector<std::string> seen;
    page->onChange = [&] {
        if (!page->WorkStatus().empty())
            seen.push_back(page->WorkStatus());
    };
    EXPECT_FALSE(page->DeleteRoom()); // No is the default
    EXPECT_EQ(prompter.Texts(), (std::vector<std::string>{"您确认删除群组 [测试群甲]?"}));
    EXPECT_EQ(prompter.shown[0].defaultAnswer, PromptAnswer::No);
    EXPECT_EQ(prompter.shown[0].title, "服务器管理");
    EXPECT_EQ(Value("select count(*) from t_conference_info where roomid = 'h1_a@conference.qinghe.local'"),
              "1");

    prompter.Script({PromptAnswer::Yes});
    EXPECT_TRUE(page->DeleteRoom());
    EXPECT_EQ(seen, (std::vector<std::string>{texts::kDeleting}));
    EXPECT_EQ(page->WorkStatus(), "");
    EXPECT_EQ(Value("select count(*) from t_conference_info where roomid = 'h1_a@conference.qinghe.local'"),
              "0");
    EXPECT_EQ(Value("select count(*) from t_conference_roles where roomid = 'h1_a@conference.qinghe.local'"),
              "0");
    EXPECT_EQ(Value("select count(*) from t_conference_roles where roomid = 'h1xa@conference.qinghe.local'"),
              "2");
    EXPECT_EQ(page->Rooms().rows.size(), 6u); // reloaded without a keyword
}

// The room is deleted after the page was loaded. Delete reports the room as gone and reloads the
// list. Hand-over reports the same and stops before the picker is shown.
TEST_F(GroupsDb, ARoomGoneMeanwhileIsReported) {
    auto page = PageAt("测试群乙");
    Exec("delete from t_conference_info where roomid = 'h1xa@conference.qinghe.local'");
    EXPECT_FALSE(page->DeleteRoom());
    EXPECT_EQ(prompter.Texts(), (std::vector<std::string>{texts::kRoomGone}));
    EXPECT_EQ(page->Rooms().rows.size(), 6u);
    // PageAt loads a fresh page, replacing the first one.
    page = PageAt("独自群");
    Exec("delete from t_conference_info where roomid = 'h1solo@conference.qinghe.local'");
    EXPECT_FALSE(page->HandOverRoom());
    EXPECT_EQ(prompter.Texts().back(), texts::kRoomGone);
    EXPECT_TRUE(picker.shownWith.empty());
}

// With the roles table renamed away the role delete fails, yet the room row is still removed.
TEST_F(GroupsDb, ARoomWhoseRolesCannotBeDeletedIsStillRemoved) {
    auto page = PageAt("测试群乙");
    Exec("rename table t_conference_roles to t_conference_roles_h1");
    prompter.Script({PromptAnswer::Yes});
    page->DeleteRoom();
    Exec("rename table t_conference_roles_h1 to t_conference_roles");
    EXPECT_EQ(Value("select count(*) from t_conference_info where roomid = 'h1xa@conference.qinghe.local'"),
              "0");
}

// The picker is offered the room's members without the owner, and the confirmation defaults to
// Yes. Afterwards the owner column names the new owner, the new owner's member row is gone, the
// old owner is a member with role '1', and the list is reloaded.
TEST_F(GroupsDb, HandingOverMakesTheOldOwnerAMember) {
    auto page = PageAt("测试群甲");
    picker.answer = {"2", "张伟", "zhangwei@qinghe.local"};
    EXPECT_TRUE(page->HandOverRoom());
    EXPECT_EQ(picker.shownWith, (std::vector<std::string>{"zhangwei@qinghe.local"})); // the owner left out
    EXPECT_EQ(prompter.Texts(), (std::vector<std::string>{"您确认将当前群组的群主转让给 [张伟]?"}));
    EXPECT_EQ(prompter.shown[0].defaultAnswer, PromptAnswer::Yes);
    EXPECT_EQ(Value("select owner from t_conference_info where roomid = 'h1_a@conference.qinghe.local'"),
              "zhangwei@qinghe.local");
    // The new owner's member row is gone; the old owner has a row with role '1'.
    EXPECT_EQ(Value("select count(*) from t_conference_roles where roomid = 'h1_a@conference.qinghe.local' "
                    "and userid = 'zhangwei@qinghe.local'"),
              "0");
    EXPECT_EQ(Value("select count(*) from t_conference_roles where roomid = 'h1_a@conference.qinghe.local' "
                    "and userid = 'lina@qinghe.local' and role = '1'"),
              "1");
    EXPECT_EQ(page->Rooms().rows.size(), 7u);
}

TEST_F(GroupsDb, AFailingStepOfTheHandOverChangesNothing) {
    auto page = PageAt("测试群甲");
    picker.answer = {"2", "张伟", "zhangwei@qinghe.local"};
    // The member rows become unreachable after the check: the new owner's row cannot be deleted.
    picker.whenShown = [this] { Exec("rename table t_conference_roles to t_conference_roles_h1"); };
    // The owner and both role rows stay as they were, the status is cleared and the list is
    // reloaded, so the hand-over's steps are undone together.
    EXPECT_FALSE(page->HandOverRoom());
    Exec("rename table t_conference_roles_h1 to t_conference_roles");
    EXPECT_EQ(prompter.Texts(), (std::vector<std::string>{"您确认将当前群组的群主转让给 [张伟]?"}));
    EXPECT_EQ(Value("select owner from t_conference_info where roomid = 'h1_a@conference.qinghe.local'"),
              "lina@qinghe.local");
    EXPECT_EQ(Value("select count(*) from t_conference_roles where roomid = 'h1_a@conference.qinghe.local'"),
              "2");
    EXPECT_EQ(page->WorkStatus(), "");
    EXPECT_EQ(page->Rooms().rows.size(), 7u); // reloaded
}

// The owner is the only member, so the picker is offered an empty list. Picking the owner under a
// differently cased JID is refused with the same-owner message. A cancelled pick shows nothing,
// and answering No at the confirmation leaves the owner unchanged.
TEST_F(GroupsDb, AnOwnerAloneOffersEveryUserAndTheOwnerCannotBePicked) {
    auto page = PageAt("独自群");
    picker.answer = {"4", "王芳", "WANGFANG@qinghe.local"};
    EXPECT_FALSE(page->HandOverRoom());
    EXPECT_EQ(picker.shownWith, (std::vector<std::string>{""})); // the owner's line matched without case
    EXPECT_EQ(prompter.Texts(), (std::vector<std::string>{texts::kSameOwner}));

    picker.answer = TTranUserRcd(); // cancelled
    prompter.shown.clear();
    EXPECT_FALSE(page->HandOverRoom());
    EXPECT_TRUE(prompter.shown.empty());

    picker.answer = {"6", "赵磊", "zhaolei@qinghe.local"};
    prompter.Script({PromptAnswer::No});
    EXPECT_FALSE(page->HandOverRoom());
    EXPECT_EQ(Value("select owner from t_conference_info where roomid = 'h1solo@conference.qinghe.local'"),
              "wangfang@qinghe.local");
}

// With no role rows at all, hand-over stops with the no-members message before the picker is
// shown.
TEST_F(GroupsDb, ARoomWithoutMembersCannotBeHandedOver) {
    Exec("delete from t_conference_roles where roomid = 'h1solo@conference.qinghe.local'");
    auto page = PageAt("独自群");
    EXPECT_FALSE(page->HandOverRoom());
    EXPECT_EQ(prompter.Texts(), (std::vector<std::string>{texts::kNoMembers}));
    EXPECT_TRUE(picker.shownWith.empty());
}

TEST_F(GroupsDb, WithoutTheIMDatabaseTheListStaysEmpty) {
    // Port 1 on loopback has no server, so the new root cannot reach the IM database. The list
    // stays closed, and delete and hand-over fail both on the page and on TConferMgr directly.
    testsupport::WriteFile(install.appServer() + "DBConfig.db", "[DBConfig]\r\nIP=127.0.0.1\r\nPort=1\r\n");
    TIMRoot offline(prompter);
    offline.ConfigureFactories();
    CurrentSignIn().domain = "qinghe.local";
    ConferenceController page(offline, picker);
    page.LoadList("");
    EXPECT_FALSE(page.Rooms().open);
    EXPECT_FALSE(page.ActionsEnabled());
    EXPECT_FALSE(page.DeleteRoom());
    EXPECT_FALSE(offline.ConferMgr().RemoveRoom("dev@conference.qinghe.local"));
    EXPECT_FALSE(offline.ConferMgr().HandOverRoom("dev@conference.qinghe.local", "lina@qinghe.local"));
}

// LoadList reads the IM client's window handle from the config and registers it as the only IPC
// peer, dropping any other. The same handle on a later load keeps its channel along with its
// handshake state. A new handle replaces the old channel with a fresh one.
TEST_F(GroupsDb, ShowingTheListRegistersTheIMClientWhenItsHandleChanged) {
    ConferenceController page(*root, picker);
    TKV_IPCCaller& caller = TKV_IPCCaller::Instance();
    caller.RegisterPeer(9100); // someone else's peer, replaced by the group page's
    ASSERT_TRUE(WriteConfig(ImClientWindowHandleKey, "9101"));
    page.LoadList("");
    ASSERT_NE(caller.Channel(9101), nullptr);
    EXPECT_EQ(caller.Channel(9100), nullptr);
    EXPECT_EQ(caller.ChannelCount(), 1);
    // Marks the handshake on 9101 as answered, so the next load shows whether that channel was
    // replaced.
    caller.Receive(9101, ipc_codes::kHandshake, "");
    page.LoadList("研发");
    ASSERT_NE(caller.Channel(9101), nullptr);
    EXPECT_TRUE(caller.Channel(9101)->handshakeAnswered); // the same handle is not registered again
    ASSERT_TRUE(WriteConfig(ImClientWindowHandleKey, "9102"));
    page.LoadList("");
    EXPECT_EQ(caller.Channel(9101), nullptr);
    ASSERT_NE(caller.Channel(9102), nullptr);
    EXPECT_FALSE(caller.Channel(9102)->handshakeAnswered);
}
