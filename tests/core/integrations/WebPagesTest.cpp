/*
 * Tests how the embedded web pages get their addresses and how their controller behaves while
 * loading. GetPageURL reads the URL template from the server's configuration file, then the
 * signed-in administrator's login and password from the directory database, then the signing key.
 * It returns an empty string when any of these is missing. The database fixture inserts a test
 * administrator and points the process-wide sign-in at it. The helpers undo the percent and Base64
 * layers so tests can read the query's fields. WebPageController turns load timer ticks and load
 * events into the URL to open and the loading text, and drives the guide bar on the organisation
 * page.
 */
#include "core/integrations/WebPages.h"
#include "core/app/ProcessState.h"
#include "core/app/TIMRoot.h"
#include "core/config/ConfigCatalogue.h"
#include "core/config/ConfigStore.h"
#include "core/config/IniFile.h"
#include "core/config/InstallFolder.h"
#include "core/config/ServerConfig.h"
#include "core/integrations/WebLinks.h"
#include "core/integrations/WebPageController.h"
#include "core/util/TextUtil.h"
#include "support/DbTestSupport.h"
#include "support/FakeRootUi.h"
#include "support/ScriptedPrompter.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace core;

namespace {

// The signed query replaces the single %s; the fixture writes this template as the page URL.
constexpr const char* kTemplate = "http://127.0.0.1:9/smartzorbws/index.php?%s";

// Turns each %XX back into a byte, provided both hex digits follow the '%'. A '%' too close to the
// end is copied as it is.
std::string PercentDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Adds 6 bits per alphabet character and emits a byte each time 8 or more are held. Leftover bits
// below 8 are dropped. Example: for "YQ==", Y (24) gives 6 bits, then Q (16) gives value 1552 with
// 12 bits, so the byte 1552 >> 4 = 97 ('a') is emitted. Both '=' are skipped.
std::string Base64Decode(const std::string& text) {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned value = 0;
    int bits = 0;
    for (char c : text) {
        size_t pos = alphabet.find(c);
        if (pos == std::string::npos)
            continue; // line breaks and padding
        value = (value << 6) | static_cast<unsigned>(pos);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((value >> bits) & 0xFF));
        }
    }
    return out;
}

// The query carried by a page URL built on kTemplate.
std::string QueryOf(const std::string& url) {
    // Formatting with an empty argument leaves the template up to where %s stood, which is the
    // whole prefix because %s ends kTemplate.
    std::string prefix = FormatText(kTemplate, {""});
    EXPECT_EQ(url.substr(0, prefix.size()), prefix);
    // Undoes the layers in reverse order of building: first the percent escapes, then Base64.
    return Base64Decode(PercentDecode(url.substr(prefix.size())));
}

class WebPagesDb : public ::testing::Test {
protected:
    // Sign-in state and guide mode are process-wide, so they are reset both here and in TearDown
    // to keep tests independent.
    void SetUp() override {
        ResetSignIn();
        SetGuideMode(false);
        ASSERT_NO_FATAL_FAILURE(server = testsupport::TestServer());
        testsupport::PointDbConfigAt(server);
        ASSERT_TRUE(WriteIniValue(ImServerCfgPath(), "SmartZorbWs", "NimbraURL", kTemplate));
        root = std::make_unique<TIMRoot>(prompter);
        root->AttachUi(&ui);
        root->ConfigureFactories();
        ASSERT_TRUE(root->ConnectDirectory());
        auto& dir = root->Directory();
        // Deletes any row left by an earlier interrupted run so the insert with the fixed PID
        // cannot collide.
        dir.Exec().ExecSql("delete from t_user where PID = 9301");
        ASSERT_TRUE(dir.Exec().ExecSql("insert into t_user (PID, AccountID, LoginName, Password, UserName) "
                                       "values (9301, 1, '网管员', 'p@ss word', '网管员')"));
        // GetPageURL looks up this user ID. The inserted login is non-ASCII and the password holds
        // a space, so both encodings are exercised.
        CurrentSignIn().adminUserId = "9301";
    }
    void TearDown() override {
        // Puts back the guide index that GuideButtonRecordsIndexTwoAndPostsTheThirdStep saved
        // before changing it.
        if (root && root->Directory().Connect()) {
            root->Directory().Exec().ExecSql("delete from t_user where PID = 9301");
            if (!guideIndex.empty())
                root->Directory().Exec().ExecSql("update t_guidemodule set GuideIndex = " + guideIndex +
                                                 " where GuideModuleName = 'OrgMgr'");
        }
        SetGuideMode(false);
        ResetSignIn();
    }

    testsupport::SampleInstall install;
    testsupport::TestDbServer server;
    testsupport::ScriptedPrompter prompter;
    testsupport::FakeRootUi ui;
    std::unique_ptr<TIMRoot> root;
    std::string guideIndex;
};

// Branding is a page ID with no web page entry, so both lookups return null for names outside the
// table.
TEST(WebPageTable, NamesEightPagesWithTheirActionsAndForms) {
    ASSERT_EQ(WebPageTable().size(), 8u);
    EXPECT_TRUE(FindWebPage(PageId::WebOrganisation)->extended);
    EXPECT_TRUE(FindWebPage(PageId::WebRole)->extended);
    EXPECT_FALSE(FindWebPage(PageId::WebUserLabel)->extended);
    EXPECT_STREQ(FindWebPage(PageId::WebAttributeGroup)->action, "group");
    EXPECT_EQ(FindWebPageByAction("FILEARK")->page, PageId::WebFileCabinet);
    EXPECT_EQ(FindWebPage(PageId::Branding), nullptr);
    EXPECT_EQ(FindWebPageByAction("nothing"), nullptr);
}

TEST_F(WebPagesDb, PlainPageUrlCarriesTheSignedQueryOfTheStoredLoginAndPassword) {
    std::string url = GetPageURL(*root, *FindWebPage(PageId::WebUserLabel));
    // The stored password goes into SignedQuery as read from the table, with the plain page's
    // action and the configured key.
    EXPECT_EQ(url, FormatText(kTemplate, {SignedQuery("网管员", "p@ss word", "attrs", WebSigningKey())}));
    std::string query = QueryOf(url);
    // The query opens with the login as its first field, followed by the digest field.
    EXPECT_EQ(query.substr(0, query.find("&k=")), "username=网管员");
    EXPECT_NE(query.find("&action=attrs&client=3.0"), std::string::npos);
    // Longer than 57 bytes: an encoded line break inside the parameter.
    EXPECT_NE(url.find("%0D%0A"), std::string::npos);
}

// Two URLs built in a row may differ only in ver, which must lie between 0 and 9998. stripVer
// checks that range and removes the "&ver=N" field so the rest can be compared.
TEST_F(WebPagesDb, ExtendedUrlsInARowDifferAtMostInVer) {
    ASSERT_TRUE(WriteConfig(cfg::WebCounts, "7"));
    ASSERT_TRUE(WriteConfig(cfg::WebFlag, "1"));
    const WebPageInfo& org = *FindWebPage(PageId::WebOrganisation);
    auto stripVer = [](std::string q) {
        size_t at = q.find("&ver=");
        // The search starts after the '&' of "&ver=" itself, so it finds the start of the next
        // field.
        size_t end = q.find('&', at + 1);
        int ver = std::stoi(q.substr(at + 5, end - at - 5));
        EXPECT_GE(ver, 0);
        EXPECT_LE(ver, 9998);
        return q.erase(at, end - at);
    };
    std::string first = QueryOf(GetPageURL(*root, org));
    std::string second = QueryOf(GetPageURL(*root, org));
    EXPECT_EQ(stripVer(first), stripVer(second));
    EXPECT_NE(first.find("&counts=7&action=nimbraadmin&"), std::string::npos);
    EXPECT_NE(first.find("&client=3.0&flag=1"), std::string::npos);
}

// Each prerequisite is broken in turn and then put back. The checks are an administrator ID with
// no user row, an empty signing key and an empty template. A template without %s gives its own
// text, following the FillUrlTemplate rule.
TEST_F(WebPagesDb, MissingAdministratorTemplateOrKeyGiveNoUrl) {
    const WebPageInfo& page = *FindWebPage(PageId::WebFileCabinet);
    ASSERT_FALSE(GetPageURL(*root, page).empty());

    CurrentSignIn().adminUserId = "9999999";
    EXPECT_EQ(GetPageURL(*root, page), "");
    CurrentSignIn().adminUserId = "9301";

    ASSERT_TRUE(WriteConfig(cfg::WebSigningKey, ""));
    EXPECT_EQ(GetPageURL(*root, page), "");
    ASSERT_TRUE(WriteConfig(cfg::WebSigningKey, "Vt7qK2mXa9LpR4sW"));

    ASSERT_TRUE(WriteIniValue(ImServerCfgPath(), "SmartZorbWs", "NimbraURL", ""));
    EXPECT_EQ(GetPageURL(*root, page), "");
    ASSERT_TRUE(WriteIniValue(ImServerCfgPath(), "SmartZorbWs", "NimbraURL", "http://127.0.0.1:9/fixed.php"));
    EXPECT_EQ(GetPageURL(*root, page), "http://127.0.0.1:9/fixed.php");
}

TEST(WebPages, TemplateIsReadAboveAnImServerMgrFolder) {
    // The template file of an installation folder ending in IMServerMgr/ is the one of the folder above.
    testsupport::SampleInstall install;
    std::string above = install.appServer();
    ASSERT_TRUE(
        WriteIniValue(above + "IMServerCfg.inf", "SmartZorbWs", "NimbraURL", "http://127.0.0.1:9/up?%s"));
    std::filesystem::create_directories(above + "IMServerMgr");
    // The installation folder is a process-wide setting, so it is restored below for later tests.
    SetInstallFolder(above + "IMServerMgr/");
    EXPECT_EQ(ReadImServerUrl(), "http://127.0.0.1:9/up?%s");
    SetInstallFolder(above);
}

// The loading cover stays in front until a load completes. A failure after that comes from a link
// inside the shown page and leaves the page visible. A failure after a timer tick means the page's
// own address could not be loaded, so the cover returns with the failure text.
TEST_F(WebPagesDb, LoadTickNavigatesOrShowsTheFailureText) {
    WebPageController page(*root, *FindWebPage(PageId::WebDeparture));
    EXPECT_TRUE(page.LoadingInFront());
    EXPECT_EQ(page.LoadingText(), kWebLoadingText);
    std::string url = page.OnLoadTimer();
    EXPECT_NE(url.find("?"), std::string::npos);
    EXPECT_TRUE(page.LoadingInFront());
    page.OnLoadCompleted();
    EXPECT_FALSE(page.LoadingInFront());
    page.OnLoadFailed(); // a link inside the shown page that fails
    EXPECT_FALSE(page.LoadingInFront());
    EXPECT_NE(page.OnLoadTimer(), "");
    page.OnLoadFailed(); // the page's own address cannot be loaded
    EXPECT_TRUE(page.LoadingInFront());
    EXPECT_EQ(page.LoadingText(), kWebLoadFailedText);

    // Without an administrator no URL can be built, so the tick returns nothing and shows the
    // failure text.
    CurrentSignIn().adminUserId = "";
    EXPECT_EQ(page.OnLoadTimer(), "");
    EXPECT_TRUE(page.LoadingInFront());
    EXPECT_EQ(page.LoadingText(), kWebLoadFailedText);
}

// The stored GuideIndex is saved for TearDown and set to 1. The guide bar then shows only on the
// organisation page and only in guide mode. GuideNext ends the guide, hides the bar and posts the
// guide page message with step 3 to the UI.
TEST_F(WebPagesDb, GuideButtonRecordsIndexTwoAndPostsTheThirdStep) {
    auto& dir = root->Directory();
    ASSERT_TRUE(dir.Exec().Query(dir.Sql().SelectOrgGuide()));
    guideIndex = root->Entity().ReadValue(1);
    ASSERT_FALSE(guideIndex.empty());
    ASSERT_TRUE(
        dir.Exec().ExecSql("update t_guidemodule set GuideIndex = 1 where GuideModuleName = 'OrgMgr'"));

    WebPageController other(*root, *FindWebPage(PageId::WebRole));
    WebPageController org(*root, *FindWebPage(PageId::WebOrganisation));
    EXPECT_FALSE(org.GuideBarVisible()); // guide mode off
    SetGuideMode(true);
    EXPECT_FALSE(other.GuideBarVisible());
    ASSERT_TRUE(org.GuideBarVisible());
    EXPECT_TRUE(root->IsGuideNeeded());
    EXPECT_TRUE(org.GuideNext());
    EXPECT_FALSE(org.GuideBarVisible());
    EXPECT_FALSE(root->IsGuideNeeded());
    EXPECT_EQ(ui.posted, (std::vector<std::pair<int, int>>{{MSG_GUIDE_PAGE, 3}}));
}

} // namespace
