// The IPC receiver's core: the keyed list, the answers recorded per channel, the registration of a
// peer and the record format of the endpoint.

#include "core/config/ConfigStore.h"
#include "core/integrations/TKV_BaseList.h"
#include "core/integrations/TKV_IPCCaller.h"
#include "platform/TextCodec.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Counts live instances through a shared int, so a test can see exactly when the list destroys the
// objects it owns.
struct Counted : core::TKV_ListObject {
    explicit Counted(int& alive) : alive_(alive) { ++alive_; }
    ~Counted() override { --alive_; }
    int& alive_;
};

// The first four Adds plus the duplicate construct four objects, yet only two stay alive. The
// objects passed with an empty key and with a duplicate key are destroyed, and the first "a" entry
// keeps its place.
TEST(TKV_BaseList, KeysIndexesAndOwnership) {
    int alive = 0;
    core::TKV_BaseList list;
    EXPECT_EQ(list.Add("", std::make_unique<Counted>(alive)), -1);
    EXPECT_EQ(list.Add("a", nullptr), -1);
    EXPECT_EQ(list.Add("a", std::make_unique<Counted>(alive)), 0);
    EXPECT_EQ(list.Add("b", std::make_unique<Counted>(alive)), 1);
    core::TKV_ListObject* first = list.At(0);
    EXPECT_EQ(list.Add("a", std::make_unique<Counted>(alive)), 0); // the entry is kept
    EXPECT_EQ(list.At(0), first);
    EXPECT_EQ(alive, 2);
    EXPECT_EQ(list.IndexOf("b"), 1);
    EXPECT_EQ(list.IndexOf("c"), -1);
    EXPECT_TRUE(list.Contains("a"));
    EXPECT_EQ(list.At(2), nullptr);
    EXPECT_EQ(list.At(-1), nullptr);
    EXPECT_EQ(list.Find("b"), list.At(1));
    // An index past the end is ignored, so the count stays 2.
    list.DeleteAt(5);
    EXPECT_EQ(list.Count(), 2);
    // Removing frees the object, and later entries shift down, so "b" moves from index 1 to 0.
    list.Remove("a");
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(list.IndexOf("b"), 0);
    list.Clear();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(list.Count(), 0);
}

// Records its name when destroyed, so the order of destruction can be checked.
struct Named : core::TKV_ListObject {
    Named(std::string name, std::vector<std::string>& freed) : name_(std::move(name)), freed_(freed) {}
    ~Named() override { freed_.push_back(name_); }
    std::string name_;
    std::vector<std::string>& freed_;
};

TEST(TKV_BaseList, ClearFreesFromTheLastEntryToTheFirst) {
    std::vector<std::string> freed;
    core::TKV_BaseList list;
    for (const char* key : {"first", "second", "third"})
        ASSERT_GE(list.Add(key, std::make_unique<Named>(key, freed)), 0);
    list.Clear();
    EXPECT_EQ(freed, (std::vector<std::string>{"third", "second", "first"}));
    EXPECT_EQ(list.Count(), 0);
}

// Each answer code sets only its own flag. The login ID and version payloads are stored.
// CommitOrgChange and the unknown code 0x12345 leave the login, delete-room and change-room flags
// unset.
TEST(TKV_IPCToNimbra, EachAnswerSetsItsFlagAndValue) {
    core::TKV_IPCToNimbra c(42);
    c.Apply(core::ipc_codes::kHandshake, "");
    c.Apply(core::ipc_codes::IPC_AnswerLoginID, "zhangwei");
    c.Apply(core::ipc_codes::IPC_AnswerTalkTo, "");
    c.Apply(core::ipc_codes::IPC_AnswerGetVer, "3.2.1");
    c.Apply(core::ipc_codes::IPC_AnswerCommitOrgChange, "x");
    c.Apply(0x12345, "x");
    EXPECT_TRUE(c.handshakeAnswered);
    EXPECT_TRUE(c.loginIdAnswered);
    EXPECT_EQ(c.loginId, "zhangwei");
    EXPECT_TRUE(c.talkToAnswered);
    EXPECT_TRUE(c.versionAnswered);
    EXPECT_EQ(c.version, "3.2.1");
    EXPECT_FALSE(c.loginedAnswered);
    EXPECT_FALSE(c.deleteRoomAnswered);
    EXPECT_FALSE(c.changeRoomAnswered);
}

// "1", "true" and "-2" read as true. "0", "abc", "FALSE" and "" read as false. The answered flag
// is set in every case, even with an empty payload.
TEST(TKV_IPCToNimbra, TheLoggedInValueIsReadAsABoolean) {
    struct Case {
        const char* payload;
        bool logined;
    };
    for (const Case& k : {Case{"1", true}, Case{"0", false}, Case{"abc", false}, Case{"true", true},
                          Case{"FALSE", false}, Case{"-2", true}, Case{"", false}}) {
        core::TKV_IPCToNimbra c(1);
        c.Apply(core::ipc_codes::IPC_AnswerLogined, k.payload);
        EXPECT_TRUE(c.loginedAnswered) << k.payload;
        EXPECT_EQ(c.logined, k.logined) << k.payload;
    }
}

// A handler receives the channel itself and the payload as the room. An exception from a handler
// does not escape Apply, and the flag is still set. With no handler installed, the flag is set all
// the same.
TEST(TKV_IPCToNimbra, RoomHandlersGetTheRoomAndTheirErrorsStayInside) {
    core::TKV_IPCToNimbra c(1);
    std::vector<std::string> rooms;
    c.changeRoomHandler = [&](core::TKV_IPCToNimbra& channel, const std::string& room) {
        EXPECT_EQ(&channel, &c);
        rooms.push_back("change " + room);
    };
    c.deleteRoomHandler = [&](core::TKV_IPCToNimbra&, const std::string& room) {
        rooms.push_back("delete " + room);
        throw std::runtime_error("handler failed");
    };
    c.Apply(core::ipc_codes::IPC_AnswerChangeMeetRoom, "1001");
    EXPECT_NO_THROW(c.Apply(core::ipc_codes::IPC_AnswerDeleteMeetRoom, "1002"));
    EXPECT_EQ(rooms, (std::vector<std::string>{"change 1001", "delete 1002"}));
    EXPECT_TRUE(c.changeRoomAnswered);
    EXPECT_TRUE(c.deleteRoomAnswered);
    core::TKV_IPCToNimbra without(2);
    without.Apply(core::ipc_codes::IPC_AnswerDeleteMeetRoom, "1");
    EXPECT_TRUE(without.deleteRoomAnswered);
}

// Instance() is shared by every test in the process, so this test relies on RegisterPeer to
// discard earlier channels.
TEST(TKV_IPCCaller, OnlyTheRegisteredPeerIsRecordedAndRegisteringStartsAfresh) {
    core::TKV_IPCCaller& caller = core::TKV_IPCCaller::Instance();
    caller.RegisterPeer(7001);
    EXPECT_EQ(caller.ChannelCount(), 1);
    // A sender that is not registered gets 0 back and creates no channel.
    EXPECT_EQ(caller.Receive(7002, core::ipc_codes::IPC_AnswerLoginID, "intruder"), 0);
    ASSERT_NE(caller.Channel(7001), nullptr);
    EXPECT_FALSE(caller.Channel(7001)->loginIdAnswered);
    EXPECT_EQ(caller.Channel(7002), nullptr);
    // GBK bytes followed by a NUL and trailing junk. The stored login ID is the UTF-8 text, cut at
    // the NUL.
    std::string payload = platform::Utf8ToGbk("张伟") + std::string("\0garbage", 8);
    EXPECT_EQ(caller.Receive(7001, core::ipc_codes::IPC_AnswerLoginID, payload), 0);
    EXPECT_EQ(caller.Channel(7001)->loginId, "张伟");
    EXPECT_EQ(caller.Channel(7001)->replyWindow, caller.ReplyWindow());
    caller.RegisterPeer(7001);
    EXPECT_FALSE(caller.Channel(7001)->loginIdAnswered); // earlier state discarded
    // Registering a different peer drops the previous channel, leaving exactly one.
    caller.RegisterPeer(7003);
    EXPECT_EQ(caller.Channel(7001), nullptr);
    EXPECT_EQ(caller.ChannelCount(), 1);
}

// Each registrar remembers the last handle it registered, starting from 0. Repeating that handle
// does nothing, so the channel keeps its handshake flag, while a new handle registers again.
TEST(IpcPeerRegistrar, TheSameHandleTwiceInARowRegistersOnce) {
    core::IpcPeerRegistrar registrar;
    EXPECT_FALSE(registrar.Register(0)); // the start value
    EXPECT_TRUE(registrar.Register(8001));
    core::TKV_IPCCaller::Instance().Receive(8001, core::ipc_codes::kHandshake, "");
    EXPECT_FALSE(registrar.Register(8001));
    EXPECT_TRUE(core::TKV_IPCCaller::Instance().Channel(8001)->handshakeAnswered); // kept
    EXPECT_TRUE(registrar.Register(8002));
    // A second registrar keeps its own last handle.
    core::IpcPeerRegistrar other;
    EXPECT_TRUE(other.Register(8002));
}

// The payload may carry NUL bytes. A short prefix yields no record but leaves valid true, meaning
// more data is needed. Complete records are taken from the front of the buffer in order, and the
// buffer is empty once both are taken.
TEST(CopyDataRecord, RoundTripsAndRefusesImpossibleLengths) {
    core::CopyDataRecord record{123456789012LL, core::ipc_codes::IPC_AnswerGetVer, std::string("3.0\0", 4)};
    std::string wire = core::EncodeCopyDataRecord(record) + core::EncodeCopyDataRecord({5, 6, ""});
    std::string partial = wire.substr(0, 10);
    bool valid = false;
    EXPECT_FALSE(core::TakeCopyDataRecord(partial, valid));
    EXPECT_TRUE(valid);
    auto first = core::TakeCopyDataRecord(wire, valid);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->sender, record.sender);
    EXPECT_EQ(first->code, record.code);
    EXPECT_EQ(first->payload, record.payload);
    auto second = core::TakeCopyDataRecord(wire, valid);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->sender, 5);
    EXPECT_TRUE(wire.empty());
    // These four bytes are refused outright: no record, and valid turns false, unlike the short
    // prefix.
    std::string huge("\xff\xff\xff\x7f", 4);
    EXPECT_FALSE(core::TakeCopyDataRecord(huge, valid));
    EXPECT_FALSE(valid);
    EXPECT_EQ(core::EncodeCopyDataResult(0), std::string(4, '\0'));
}

// The handle is 0 before the setting is written. Non-numeric text and a negative value also give
// 0.
TEST(ImClientWindowHandle, ComesFromTheConsoleSettings) {
    testsupport::SampleInstall install;
    EXPECT_EQ(core::ImClientWindowHandle(), 0);
    for (auto [text, handle] : {std::pair<const char*, long long>{"4242", 4242}, {"junk", 0}, {"-5", 0}}) {
        ASSERT_TRUE(core::WriteConfig(core::ImClientWindowHandleKey, text));
        EXPECT_EQ(core::ImClientWindowHandle(), handle) << text;
    }
}

} // namespace
