// The SMS binding against a fake provider on loopback and the sample smsdb.

#include "core/integrations/TSMSMgr.h"
#include "core/app/SuiteCommon.h"
#include "core/app/TIMRoot.h"
#include "core/config/ConfigCatalogue.h"
#include "core/config/ConfigStore.h"
#include "core/deploy/ServiceControl.h"
#include "core/deploy/ServiceFakes.h"
#include "core/integrations/FakeSmsProvider.h"
#include "core/integrations/SmsSetupController.h"
#include "core/integrations/SmsSoap.h"
#include "core/integrations/WebLinks.h"
#include "support/DbTestSupport.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

// Must equal the Param1 row of the sample database. SetUp and TearDown write it back.
constexpr const char* kParam1 = "q7Hd2xK9"; // the sample's
// The account number the fake provider is built with. It is expected as the PID of account queries
// and as u in the portal link.
constexpr int kAccountNumber = 40417;

// Decodes standard base64 for the tests. Characters outside the alphabet, including '=' padding,
// are skipped. Each character adds six bits, and whenever eight or more are held, the top eight
// are emitted. Example "TWE=": T=19 and W=22 give 12 bits, which emits 0x4D 'M' with 4 bits left;
// E=4 brings that to 10 bits and emits 0x61 'a'; the '=' is skipped, giving "Ma".
std::string Base64Decode(const std::string& text) {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned value = 0;
    int bits = 0;
    for (char c : text) {
        size_t pos = alphabet.find(c);
        if (pos == std::string::npos)
            continue;
        value = (value << 6) | static_cast<unsigned>(pos);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((value >> bits) & 0xFF));
        }
    }
    return out;
}

TEST(SmsSoap, AuthTextEscapesItsValuesAndTheEnvelopeCarriesBothParameters) {
    // All five XML special characters in the login name come back as entity references. The
    // password and auth values are placed as given.
    EXPECT_EQ(
        SmsAuthXml("a<b>&\"c'", "d", "e"),
        "<UserData><LoginName>a&lt;b&gt;&amp;&quot;c&apos;</LoginName><LoginPwd>d</LoginPwd><Auth>e</Auth>"
        "</UserData>");
    // The auth and info XML travel as escaped text inside _strAuth and _strInfo, so their markup
    // shows up as &lt; and &gt; inside the envelope.
    std::string envelope = ModuleAuthEnvelope(SmsAuthXml("u", "p", "t"), SmsInfoXml());
    EXPECT_NE(envelope.find("<ModuleAuth xmlns=\"http://tempuri.org/\"><_strAuth>&lt;UserData&gt;"),
              std::string::npos);
    EXPECT_NE(envelope.find(
                  "<_strInfo>&lt;UserData&gt;&lt;ModuleID&gt;2&lt;/ModuleID&gt;&lt;/UserData&gt;</_strInfo>"),
              std::string::npos);
}

TEST(SmsSoap, ReplyCodesAndAccountNumbers) {
    // Code 11 is accepted, while 110, which begins with the same digits, is not.
    EXPECT_TRUE(IsAcceptedReply("<R><ReturnCode>11</ReturnCode></R>"));
    EXPECT_FALSE(IsAcceptedReply("<R><ReturnCode>110</ReturnCode></R>"));
    EXPECT_FALSE(IsAcceptedReply(""));
    struct Case {
        const char* text;
        int pid;
    } cases[] = {
        {"<PID>12</PID>", 12},
        {"<ReturnCode>11</ReturnCode><PID> 7 </PID><PID>9</PID>", 7},
        {"<ReturnCode>11</ReturnCode></PID>", -1}, // a closing tag without an opening one
        {"<PID>12", -1},
        {"<PID>x1</PID>", -1},
        {"<PID></PID>", -1},
        {"<PID>99999999999</PID>", -1},
        {"", -1},
    };
    // ReplyPID takes the first PID element and ignores surrounding spaces. A missing opening or
    // closing tag, non-digits, an empty element, a value too large for an int (99999999999 is
    // above 2147483647) or an empty reply all give -1.
    for (const auto& c : cases)
        EXPECT_EQ(ReplyPID(c.text), c.pid) << c.text;
    // Without a ModuleAuthResult element there is no result. Otherwise the element's text comes
    // back with its entities decoded.
    EXPECT_EQ(ModuleAuthResult("<x/>"), std::nullopt);
    EXPECT_EQ(
        ModuleAuthResult("<soap:Envelope xmlns:soap='http://schemas.xmlsoap.org/soap/envelope/'><soap:Body>"
                         "<ModuleAuthResponse><ModuleAuthResult>&lt;A/&gt;</ModuleAuthResult>"
                         "</ModuleAuthResponse></soap:Body></soap:Envelope>"),
        std::optional<std::string>("<A/>"));
}

TEST(SmsPortal, LinkCarriesTheSignedHashOfTheAccountAndTime) {
    testsupport::SampleInstall install;
    DatabaseAccess db;
    SmsProviderSettings provider;
    provider.portalUrl = "http://portal.test/";
    provider.siteUrl = "http://site.test";
    provider.portalWord = "velto";
    provider.portalSecret = "velto.sms.key2026";
    TSMSMgr sms(db, provider);
    auto now = std::chrono::system_clock::now();
    std::string t = SmsPortalTime(now);
    // The link is the fixed prefix followed by the base64 of the query string.
    std::string link = sms.PortalLink(kAccountNumber, now);
    std::string prefix =
        "http://portal.test/index.php?m=jump&a=entlogin&tourl=index.php%3Fm%3Dacc%26a%3Dindex&hash=";
    ASSERT_EQ(link.substr(0, prefix.size()), prefix);
    std::string q = Base64Decode(link.substr(prefix.size()));
    // c is the first ten characters of the MD5 of the portal time followed by the portal word. h
    // is the MD5 of the account number, c, the time and the portal secret, joined in that order.
    std::string c = Md5OfBytes(t + "velto").substr(0, 10);
    std::string h = Md5OfBytes(std::to_string(kAccountNumber) + c + t + "velto.sms.key2026");
    EXPECT_EQ(q, "&h=" + h + "&u=40417&t=" + t + "&c=" + c);
    // The link holds no CR, so the base64 text is not wrapped into lines.
    EXPECT_EQ(link.find('\r'), std::string::npos);
    EXPECT_EQ(sms.RegisterLink(), "http://site.test/index.php?m=regist&a=index");
    EXPECT_EQ(sms.ForgetPasswordLink(), "http://site.test/index.php?m=regist&a=forget");

    // The portal time is the local wall clock less eight hours.
    std::time_t epoch = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&epoch, &local);
    // tm_gmtoff is the local offset in seconds east of UTC, and 28800 s is eight hours. For
    // example, on a machine at UTC+8 the two cancel out and t equals the epoch seconds.
    EXPECT_EQ(std::stoll(t), static_cast<long long>(epoch) + local.tm_gmtoff - 28800);

    // With empty provider settings, both the portal link and the register link are empty strings.
    TSMSMgr unset(db, SmsProviderSettings{});
    EXPECT_EQ(unset.PortalLink(1, now), "");
    EXPECT_EQ(unset.RegisterLink(), "");
}

class SmsBindingDb : public ::testing::Test {
protected:
    // Points the configuration at the test database and the fake provider, builds the root with
    // its factories, clears the stored binding, restores Param1 and lists the SMS service as
    // running in the fake manager.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(server = testsupport::TestServer());
        testsupport::PointDbConfigAt(server);
        ASSERT_TRUE(WriteConfig(cfg::SmsServiceUrl, provider.Endpoint()));
        ASSERT_TRUE(WriteConfig(cfg::SmsPortalUrl, "http://portal.test"));
        root = std::make_unique<TIMRoot>(prompter);
        root->ConfigureFactories();
        Set("username", "");
        Set("password", "");
        Set("Param1", kParam1);
        manager.Add("nimbrasmsserver", platform::ServiceState::Running);
    }
    // Writes back the same three rows, so the shared database is left as the next test expects.
    void TearDown() override {
        Set("username", "");
        Set("password", "");
        Set("Param1", kParam1);
    }
    // Writes one SMS parameter row through the SMS factory. A failed ASSERT here only returns from
    // this helper, so the calling test carries on.
    void Set(const std::string& key, const std::string& value) {
        auto& sms = root->SmsFactory();
        ASSERT_TRUE(sms.Connect());
        ASSERT_TRUE(sms.Exec().ExecSql(sms.Sql().UpdateSmsParam(key, value)));
    }
    // The controller's URL opener only records each URL in opened and reports success, so no
    // browser is started.
    std::unique_ptr<SmsSetupController> Dialog(TSMSMgr& sms) {
        return std::make_unique<SmsSetupController>(sms, prompter, services, [this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }

    testsupport::SampleInstall install;
    testsupport::TestDbServer server;
    testsupport::ScriptedPrompter prompter;
    testsupport::FakeSmsProvider provider{"qinghe", "Sms#2024", kParam1, kAccountNumber};
    deploytest::FakeServiceManager manager;
    deploytest::CountingClock clock;
    // Built on the fake manager and counting clock, so every stop and start shows up as an entry
    // in manager.calls.
    ServiceControl services{manager, clock};
    std::unique_ptr<TIMRoot> root;
    std::vector<std::string> opened;
};

TEST_F(SmsBindingDb, CheckAccountSendsTheDigestOfTheLocalTime) {
    TSMSMgr sms(root->Db());
    auto now = std::chrono::system_clock::now();
    EXPECT_TRUE(sms.CheckAccount("qinghe", "Sms#2024", now));
    // Both checks reach the provider, which is why exactly two requests are recorded below.
    EXPECT_FALSE(sms.CheckAccount("qinghe", "wrong", now));
    auto requests = provider.Requests();
    ASSERT_EQ(requests.size(), 2u);
    const auto& r = requests[0];
    EXPECT_EQ(r.requestLine, "POST /Service_Zorb3rd.asmx HTTP/1.1");
    EXPECT_EQ(r.contentType, "text/xml; charset=utf-8");
    EXPECT_EQ(r.soapAction, "\"http://tempuri.org/ModuleAuth\"");
    EXPECT_EQ(r.callName, "ModuleAuth");
    EXPECT_EQ(r.callNamespace, "http://tempuri.org/");
    // The auth value is the 14-character SmsTimeStamp of the time passed in.
    EXPECT_EQ(r.auth, SmsTimeStamp(now));
    EXPECT_EQ(r.auth.size(), 14u);
    // The two adjacent literals are joined at compile time. The login password is the MD5 of user,
    // password and stamp concatenated.
    EXPECT_EQ(r.loginPwd, Md5OfBytes("qinghe"
                                     "Sms#2024" +
                                     r.auth));

    // A failing provider and empty provider settings both make CheckAccount return false.
    provider.Fail(true);
    EXPECT_FALSE(sms.CheckAccount("qinghe", "Sms#2024"));
    TSMSMgr nowhere(root->Db(), SmsProviderSettings{});
    EXPECT_FALSE(nowhere.CheckAccount("qinghe", "Sms#2024"));
}

TEST_F(SmsBindingDb, SaveStoresTheDigestWithParam1AndClearEmptiesBoth) {
    TSMSMgr sms(root->Db());
    EXPECT_EQ(sms.ReadParam("Param1"), kParam1);
    ASSERT_TRUE(sms.SaveBinding("qinghe", "Sms#2024"));
    EXPECT_EQ(sms.ReadParam("username"), "qinghe");
    // The stored password is the MD5 of user, password and Param1, never the password itself.
    EXPECT_EQ(sms.ReadParam("password"), Md5OfBytes(std::string("qinghe") + "Sms#2024" + kParam1));
    // The stored digest yields the account number. A wrong digest gives -1.
    EXPECT_EQ(sms.QueryAccountPID("qinghe", sms.ReadParam("password"), kParam1), kAccountNumber);
    EXPECT_EQ(sms.QueryAccountPID("qinghe", "0000", kParam1), -1);
    ASSERT_TRUE(sms.ClearBinding());
    EXPECT_EQ(sms.ReadParam("username"), "");
    EXPECT_EQ(sms.ReadParam("password"), "");

    // With Param1 empty, SaveBinding fails and stores no user name.
    Set("Param1", "");
    EXPECT_FALSE(sms.SaveBinding("qinghe", "Sms#2024"));
    EXPECT_EQ(sms.ReadParam("username"), "");
}

TEST_F(SmsBindingDb, AFailedStatementLeavesBothRowsAsTheyWere) {
    TSMSMgr sms(root->Db());
    ASSERT_TRUE(sms.SaveBinding("qinghe", "Sms#2024"));
    std::string digest = sms.ReadParam("password");
    // A trigger refuses the second statement of the clearing, after the first one has run.
    auto& smsFac = root->SmsFactory();
    // Dropping the trigger first lets create succeed even if an earlier aborted run left one
    // behind.
    ASSERT_TRUE(smsFac.Exec().ExecSql("drop trigger if exists t_smsparam_refuse"));
    ASSERT_TRUE(
        smsFac.Exec().ExecSql("create trigger t_smsparam_refuse before update on t_smsparam for each row "
                              "begin if new.paramkey = 'password' and new.paramvalue = '' then "
                              "signal sqlstate '45000' set message_text = 'refused'; end if; end"));
    EXPECT_FALSE(sms.ClearBinding());
    // Dropped before the reads, so the trigger cannot affect later tests.
    smsFac.Exec().ExecSql("drop trigger if exists t_smsparam_refuse");
    EXPECT_EQ(sms.ReadParam("username"), "qinghe"); // the first update was rolled back
    EXPECT_EQ(sms.ReadParam("password"), digest);
}

TEST_F(SmsBindingDb, DialogBindsChecksAndRestartsTheSmsService) {
    TSMSMgr sms(root->Db());
    auto dialog = Dialog(sms);
    dialog->Show();
    EXPECT_EQ(dialog->View().userName, "");

    struct Case {
        const char* user;
        const char* password;
        const char* message;
        bool red;
        SmsSetupView::Focus focus;
    } refused[] = {
        {"  ", "x", sms_texts::kEnterUserName, true, SmsSetupView::Focus::UserName},
        {"qinghe", " ", sms_texts::kEnterPassword, true, SmsSetupView::Focus::Password},
        {"qinghe", "bad", sms_texts::kWrongAccount, true, SmsSetupView::Focus::None},
    };
    // Each refused case uses a fresh dialog, so no message carries over. A blank user focuses the
    // name field, a blank password focuses the password field, and a wrong account is shown red
    // with no focus.
    for (const auto& c : refused) {
        auto fresh = Dialog(sms);
        fresh->Show();
        EXPECT_FALSE(fresh->Bind(c.user, c.password));
        EXPECT_EQ(fresh->View().message, c.message);
        EXPECT_EQ(fresh->View().messageRed, c.red);
        EXPECT_EQ(fresh->View().focus, c.focus);
        EXPECT_TRUE(fresh->View().bindEnabled);
    }
    // No refused bind restarts the service.
    EXPECT_TRUE(manager.calls.empty());

    std::vector<std::string> messages;
    // changed runs on every view update. Recording the messages shows the checking text appears
    // before the final one.
    dialog->changed = [&] { messages.push_back(dialog->View().message); };
    // The spaces around the name are trimmed before it is stored, as the read-back shows.
    ASSERT_TRUE(dialog->Bind(" qinghe ", "Sms#2024"));
    EXPECT_EQ(messages.front(), sms_texts::kChecking);
    EXPECT_EQ(dialog->View().message, sms_texts::kSavedRestarting);
    EXPECT_TRUE(dialog->View().closed);
    // A successful bind stops the SMS service and then starts it again, in that order.
    EXPECT_EQ(manager.calls, (std::vector<std::string>{"stop nimbrasmsserver", "start nimbrasmsserver"}));
    EXPECT_EQ(sms.ReadParam("username"), "qinghe");

    // Opened again, the fields show the stored digest; binding them unchanged saves nothing.
    auto again = Dialog(sms);
    again->Show();
    EXPECT_EQ(again->View().password, sms.ReadParam("password"));
    // The shown name with the stored digest is refused as already saved, with no provider call, so
    // the request count stays at two.
    EXPECT_FALSE(again->Bind(again->View().userName, again->View().password));
    EXPECT_EQ(again->View().message, sms_texts::kAlreadySaved);
    EXPECT_TRUE(again->View().messageRed);
    EXPECT_EQ(provider.Requests().size(), 2u); // the wrong account and the successful bind
    // Editing a field clears the message.
    again->FieldChanged("qinghe", "x");
    EXPECT_EQ(again->View().message, "");
}

TEST_F(SmsBindingDb, WithoutParam1EveryBindFailsEvenWhenTheProviderAccepts) {
    Set("Param1", "");
    TSMSMgr sms(root->Db());
    auto dialog = Dialog(sms);
    dialog->Show();
    // The provider accepts the account, but the save fails without Param1. The message is not red,
    // the button stays enabled and nothing is restarted.
    EXPECT_FALSE(dialog->Bind("qinghe", "Sms#2024"));
    EXPECT_EQ(dialog->View().message, sms_texts::kSaveFailed);
    EXPECT_FALSE(dialog->View().messageRed);
    EXPECT_TRUE(dialog->View().bindEnabled);
    EXPECT_TRUE(manager.calls.empty());
}

TEST_F(SmsBindingDb, UnbindAsksFirstAndDoesNothingWhenUnbound) {
    TSMSMgr sms(root->Db());
    auto unbound = Dialog(sms);
    unbound->Show();
    // With nothing bound, Unbind returns false without asking anything.
    EXPECT_FALSE(unbound->Unbind());
    EXPECT_EQ(unbound->View().message, sms_texts::kNothingToUnbind);
    EXPECT_TRUE(prompter.shown.empty());

    ASSERT_TRUE(sms.SaveBinding("qinghe", "Sms#2024"));
    auto dialog = Dialog(sms);
    dialog->Show();
    // Cancel keeps the binding. The later Ok clears it, closes the dialog and restarts the service
    // once.
    prompter.Script({PromptAnswer::Cancel});
    EXPECT_FALSE(dialog->Unbind());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "提示");
    EXPECT_EQ(prompter.shown[0].text, sms_texts::kConfirmUnbind);
    EXPECT_EQ(prompter.shown[0].defaultAnswer, PromptAnswer::Cancel);
    EXPECT_EQ(sms.ReadParam("username"), "qinghe");

    prompter.Script({PromptAnswer::Ok});
    ASSERT_TRUE(dialog->Unbind());
    EXPECT_TRUE(dialog->View().closed);
    EXPECT_EQ(sms.ReadParam("username"), "");
    EXPECT_EQ(manager.calls, (std::vector<std::string>{"stop nimbrasmsserver", "start nimbrasmsserver"}));
}

TEST_F(SmsBindingDb, UnbindWhileABindRestartsTheServiceChangesNothing) {
    TSMSMgr sms(root->Db());
    ASSERT_TRUE(sms.SaveBinding("qinghe", "Sms#2024"));
    auto dialog = Dialog(sms);
    dialog->Show();
    // "取消绑定" is pressed while the bind restarts the service and the window keeps painting.
    prompter.Script({PromptAnswer::Ok});
    std::vector<bool> unbinds;
    // The handler fires while the bind shows its restarting message. An Unbind at that moment
    // returns false without asking, and the binding stays.
    dialog->changed = [&] {
        if (dialog->View().message == sms_texts::kSavedRestarting && unbinds.empty())
            unbinds.push_back(dialog->Unbind());
    };
    ASSERT_TRUE(dialog->Bind("qinghe", "Sms#2024"));
    EXPECT_EQ(unbinds, std::vector<bool>{false});
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(sms.ReadParam("username"), "qinghe");
    EXPECT_EQ(manager.calls, (std::vector<std::string>{"stop nimbrasmsserver", "start nimbrasmsserver"}));
}

TEST_F(SmsBindingDb, QueryAccountOpensThePortalOnlyForAnAcceptedReplyWithAnAccountNumber) {
    TSMSMgr sms(root->Db());
    ASSERT_TRUE(sms.SaveBinding("qinghe", "Sms#2024"));
    auto dialog = Dialog(sms);
    // An accepted reply with a PID opens the portal link exactly once.
    ASSERT_TRUE(dialog->QueryAccount());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].rfind("http://portal.test/index.php?m=jump&a=entlogin&tourl=", 0), 0u);

    // An accepted code without a valid PID, and a failing provider, each open nothing.
    provider.ReplyWith("<ReturnCode>11</ReturnCode></PID>");
    EXPECT_FALSE(dialog->QueryAccount());
    provider.Fail(true);
    EXPECT_FALSE(dialog->QueryAccount());
    EXPECT_EQ(opened.size(), 1u);

    ASSERT_TRUE(WriteConfig(cfg::Apache22Ip, "10.0.0.5"));
    // The help URL is built from the configured Apache22Ip with a fixed port and path.
    EXPECT_TRUE(dialog->OpenHelp());
    EXPECT_EQ(opened.back(), "http://10.0.0.5:14132/down/faqcon/24");
}

} // namespace
