/*
 * Tests the enterprise information page and its lookup lists. It covers the key filters and length
 * limits of the fields, the province, city, district and industry lists that TOrgMgr loads, and
 * EntInfoController's load, dependent choices, ordered checks and two-table save. The fixture lets
 * tests edit the sample enterprise and guide rows. TearDown writes the sample values back and
 * removes the extra city and district, so one test's save does not reach the next. Results are
 * read straight from the database with Value, and boxes through the scripted prompter.
 */
#include "core/app/ProcessState.h"
#include "core/app/TIMRoot.h"
#include "core/db/DateTimeValue.h"
#include "core/org/EntInfoController.h"
#include "core/org/TOrgMgr.h"
#include "support/DbTestSupport.h"
#include "support/FakeRootUi.h"
#include "support/RootDbTest.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace core;
namespace texts = core::entinfo_texts;

// Email keys are letters, digits, @ . - _ and backspace. Tel keys are digits, comma, minus and
// backspace. QQ takes digits only. Address accepts '/' as a key even though Save later refuses it.
// FirstRefusedKey returns the first refused character, or 0 when all are allowed. The full name
// has a limit of 30, the description 128, and the province reports 0.
TEST(EnterpriseFields, KeyRulesOfTheLimitedFields) {
    for (char32_t key : {U'a', U'Z', U'0', U'@', U'.', U'-', U'_', U'\b'})
        EXPECT_TRUE(KeyAllowed(EntField::Email, key)) << static_cast<int>(key);
    for (char32_t key : {U' ', U',', U'+', U'张', U'#'})
        EXPECT_FALSE(KeyAllowed(EntField::Email, key)) << static_cast<int>(key);
    for (char32_t key : {U'0', U'9', U',', U'-', U'\b'})
        EXPECT_TRUE(KeyAllowed(EntField::Tel, key));
    for (char32_t key : {U'a', U' ', U'(', U'+'})
        EXPECT_FALSE(KeyAllowed(EntField::Tel, key));
    EXPECT_TRUE(KeyAllowed(EntField::QQ, U'7'));
    EXPECT_FALSE(KeyAllowed(EntField::QQ, U'-'));
    EXPECT_TRUE(KeyAllowed(EntField::Address, U'/'));
    EXPECT_EQ(FirstRefusedKey(EntField::Tel, "0571-1234,56"), 0u);
    EXPECT_EQ(FirstRefusedKey(EntField::QQ, "12 3"), U' ');
    EXPECT_EQ(FirstRefusedKey(EntField::Email, "a张@b"), U'张');
    EXPECT_EQ(FieldLimit(EntField::FullName), 30u);
    EXPECT_EQ(FieldLimit(EntField::Description), 128u);
    EXPECT_EQ(FieldLimit(EntField::Province), 0u);
}

namespace {

class EnterpriseDb : public testsupport::RootDbTest {
protected:
    EnterpriseDb() { attachUi = true; }
    // Runs only when the directory can connect. It restores each column the tests change, puts the
    // version back to 3 and the OrgMgr guide index back to 2, and deletes the extra city 4499 and
    // district 449901.
    void TearDown() override {
        if (root && root->Directory().Connect()) {
            for (const char* sql : {
                     "update t_enterprise set AccountName = '青禾信息技术有限公司', AccountNameExt = "
                     "'青禾科技', "
                     "HomeUrl = 'http://www.qinghe.example/', Industry = '信息技术', SubIndustry = "
                     "'软件开发', "
                     "CreateDate = '2015-06-01 00:00:00', OrganizeVersion = 3 where AccountID = 1",
                     "update t_enterprise_info set LawOnwer = '陈晓明', Tel = '0571-86001234', Province = "
                     "'浙江省', "
                     "City = '杭州市', District = '西湖区', Addr = '文三路 90 号 8 楼', Email = "
                     "'contact@qinghe.example', QQ = '800012345', memo = '企业即时通讯示例数据' where "
                     "AccountID = 1",
                     "update t_guidemodule set GuideIndex = 2 where GuideModuleName = 'OrgMgr'",
                     "delete from t_city where cityID = 4499",
                     "delete from t_area where areaID = 449901",
                 })
                EXPECT_TRUE(root->Directory().Exec().ExecSql(sql)) << sql;
        }
        RootDbTest::TearDown();
    }

    std::string Value(const std::string& sql) {
        // Connects first because a failed save or an earlier test step may leave the directory
        // unconnected; column 0 of the result is read through root->Entity().
        EXPECT_TRUE(root->Directory().Connect());
        EXPECT_TRUE(root->Directory().Exec().Query(sql)) << sql;
        return root->Entity().ReadValue(0);
    }

    // A page loaded from the sample enterprise.
    std::unique_ptr<EntInfoController> LoadedPage() {
        auto page = std::make_unique<EntInfoController>(*root);
        // Load fills page->view from the database; a second call on the same page changes nothing,
        // as the last test shows.
        page->Load();
        return page;
    }
};

} // namespace

// The lists are text with one name per CRLF-ended line. Children are looked up by exact parent
// names, and a city paired with the wrong province yields nothing.
TEST_F(EnterpriseDb, LookupListsFollowTheirParents) {
    TOrgMgr& org = root->OrgMgr();
    ASSERT_TRUE(org.LoadLookups());
    EXPECT_EQ(org.ProvinceList(), "北京市\r\n浙江省\r\n广东省\r\n");
    EXPECT_EQ(org.IndustryList(), "信息技术\r\n制造业\r\n金融业\r\n");
    EXPECT_EQ(org.CitiesOf("浙江省"), "杭州市\r\n宁波市\r\n");
    EXPECT_EQ(org.CitiesOf(""), "");
    EXPECT_EQ(org.CitiesOf("浙江"), ""); // names are compared exactly
    EXPECT_EQ(org.AreasOf("北京市", "北京市"), "朝阳区\r\n海淀区\r\n");
    EXPECT_EQ(org.AreasOf("浙江省", ""), "");
    EXPECT_EQ(org.AreasOf("浙江省", "北京市"), ""); // the city is not under that province
    EXPECT_EQ(org.SubIndustriesOf("金融业"), "银行\r\n保险\r\n");
    EXPECT_EQ(org.SubIndustriesOf("农业"), "");
    EXPECT_EQ(org.GetDomain("1"), "qinghe.local");
    EXPECT_EQ(org.LoadUser("2").UserName, "张伟");
}

// City 4499 reuses an existing city name under another province, with one district of its own.
// Districts are found through the city under the chosen province, not through the first city with
// that name.
TEST_F(EnterpriseDb, ACityNameUnderTwoProvincesTakesTheChosenProvincesDistricts) {
    ASSERT_TRUE(root->Directory().Exec().ExecSql(
        "insert into t_city (cityID, city, fatherID) values (4499, '杭州市', 44)"));
    ASSERT_TRUE(root->Directory().Exec().ExecSql(
        "insert into t_area (areaID, area, fatherID) values (449901, '测试区', 4499)"));
    TOrgMgr& org = root->OrgMgr();
    ASSERT_TRUE(org.LoadLookups());
    EXPECT_EQ(org.AreasOf("广东省", "杭州市"), "测试区\r\n");
    EXPECT_EQ(org.AreasOf("浙江省", "杭州市"), "西湖区\r\n滨江区\r\n");
}

// With t_province emptied, LoadLookups reports failure and leaves the province list closed but
// still loads the other lists. Once the rows are back, the next call loads the provinces again
// instead of keeping the empty result. The rows wait in t_province_h1 meanwhile, and this test
// restores them itself.
TEST_F(EnterpriseDb, AnEmptyProvinceTableIsLoadedAgainOnTheNextCall) {
    TMySqlExecute& exec = root->Directory().Exec();
    ASSERT_TRUE(exec.ExecSql("drop table if exists t_province_h1"));
    ASSERT_TRUE(exec.ExecSql("create table t_province_h1 as select * from t_province"));
    ASSERT_TRUE(exec.ExecSql("delete from t_province"));
    TOrgMgr& org = root->OrgMgr();
    EXPECT_FALSE(org.LoadLookups());
    EXPECT_FALSE(org.Provinces().open);
    EXPECT_EQ(org.ProvinceList(), "");
    EXPECT_EQ(org.IndustryList(), "信息技术\r\n制造业\r\n金融业\r\n"); // the others loaded all the same
    ASSERT_TRUE(exec.ExecSql("insert into t_province select * from t_province_h1"));
    ASSERT_TRUE(exec.ExecSql("drop table t_province_h1"));
    EXPECT_TRUE(org.LoadLookups());
    EXPECT_EQ(org.ProvinceList(), "北京市\r\n浙江省\r\n广东省\r\n");
}

// Load fills every field and the dependent lists: sub-industries for the stored industry and
// cities for the stored province, with each stored value selected. It also sets the process-wide
// enterpriseName and leaves the root not busy.
TEST_F(EnterpriseDb, LoadShowsTheRecordWithItsSelections) {
    auto page = LoadedPage();
    const EntInfoView& v = page->view;
    EXPECT_EQ(v.fullName, "青禾信息技术有限公司");
    EXPECT_EQ(v.fullNameHint, "青禾信息技术有限公司");
    EXPECT_EQ(v.shortName, "青禾科技");
    EXPECT_EQ(v.domain, "qinghe.local");
    EXPECT_EQ(v.webSite, "http://www.qinghe.example/");
    EXPECT_EQ(v.description, "企业即时通讯示例数据");
    EXPECT_EQ(SqlDayText(v.founded), "2015-06-01 00:00:00");
    EXPECT_EQ(v.industry, "信息技术");
    EXPECT_EQ(v.subIndustries, (std::vector<std::string>{"软件开发", "系统集成"}));
    EXPECT_EQ(v.subIndustry, "软件开发");
    EXPECT_EQ(v.province, "浙江省");
    EXPECT_EQ(v.cities, (std::vector<std::string>{"杭州市", "宁波市"}));
    EXPECT_EQ(v.city, "杭州市");
    EXPECT_EQ(v.district, "西湖区");
    EXPECT_EQ(v.contact, "陈晓明");
    EXPECT_EQ(v.email, "contact@qinghe.example");
    EXPECT_EQ(v.tel, "0571-86001234");
    EXPECT_EQ(v.qq, "800012345");
    EXPECT_TRUE(page->ButtonEnabled());
    EXPECT_FALSE(root->Busy());
    EXPECT_EQ(CurrentSignIn().enterpriseName, "青禾信息技术有限公司");
    EXPECT_EQ(page->SaveCaption(), texts::kSave);
}

// Choosing a province replaces the city list and clears the city and the districts. Choosing a
// city fills the districts but selects none. Choosing an industry does the same for the
// sub-industries.
TEST_F(EnterpriseDb, ChoosingAnotherProvinceClearsTheDistrictsEvenForTheSameCityName) {
    auto page = LoadedPage();
    page->ChooseProvince("北京市");
    EXPECT_EQ(page->view.cities, (std::vector<std::string>{"北京市"}));
    EXPECT_EQ(page->view.city, "");
    EXPECT_TRUE(page->view.districts.empty());
    EXPECT_EQ(page->view.district, "");
    page->ChooseCity("北京市");
    EXPECT_EQ(page->view.districts, (std::vector<std::string>{"朝阳区", "海淀区"}));
    EXPECT_EQ(page->view.district, "");
    page->ChooseIndustry("制造业");
    EXPECT_EQ(page->view.subIndustries, (std::vector<std::string>{"电子制造", "机械制造"}));
    EXPECT_EQ(page->view.subIndustry, "");
}

// Each case starts from the loaded view, changes fields and expects Save to fail with one warning
// box and the given focus. Where two fields are wrong, the earlier check wins: full name before
// short name, province before contact, and a bad address before a bad email. Blank means blank
// after trimming, a tab included. Province, city and industry failures focus EntField::None.
TEST_F(EnterpriseDb, ChecksRunInOrderAndNameTheFieldToFocus) {
    struct Case {
        std::function<void(EntInfoView&)> change;
        const char* message;
        EntField focus;
    } cases[] = {
        {[](EntInfoView& v) { v.fullName = "  "; }, texts::kNoFullName, EntField::FullName},
        {[](EntInfoView& v) {
             v.fullName = "";
             v.shortName = "";
         },
         texts::kNoFullName, EntField::FullName},
        {[](EntInfoView& v) { v.shortName = "\t"; }, texts::kNoShortName, EntField::ShortName},
        {[](EntInfoView& v) {
             v.province = "";
             v.contact = "";
         },
         texts::kNoProvince, EntField::None},
        {[](EntInfoView& v) { v.city = ""; }, texts::kNoCity, EntField::None},
        {[](EntInfoView& v) { v.industry = ""; }, texts::kNoIndustry, EntField::None},
        {[](EntInfoView& v) { v.contact = " "; }, texts::kNoContact, EntField::Contact},
        {[](EntInfoView& v) { v.email = ""; }, texts::kNoEmail, EntField::Email},
        {[](EntInfoView& v) { v.address = ""; }, texts::kNoAddress, EntField::Address},
        {[](EntInfoView& v) { v.fullName = "青禾's"; }, texts::kBadName, EntField::FullName},
        {[](EntInfoView& v) { v.shortName = "a;b"; }, texts::kBadName, EntField::ShortName},
        {[](EntInfoView& v) { v.webSite = "http://a/b\"c"; }, texts::kBadWebSite, EntField::WebSite},
        {[](EntInfoView& v) { v.address = "A/B"; }, texts::kBadAddress, EntField::Address},
        {[](EntInfoView& v) { v.contact = "a`b"; }, texts::kBadContact, EntField::Contact},
        {[](EntInfoView& v) { v.email = "a\\b@c"; }, texts::kBadEmail, EntField::Email},
        {[](EntInfoView& v) {
             v.address = "a\\b";
             v.email = "x'y";
         },
         texts::kBadAddress, EntField::Address},
    };
    auto page = LoadedPage();
    // Copied once so each case can reset the page to the loaded values.
    const EntInfoView loaded = page->view;
    for (const auto& c : cases) {
        page->view = loaded;
        c.change(page->view);
        // Cleared so each case sees only its own box.
        prompter.shown.clear();
        EXPECT_FALSE(page->Save()) << c.message;
        ASSERT_EQ(prompter.shown.size(), 1u) << c.message;
        EXPECT_EQ(prompter.shown[0].text, c.message);
        EXPECT_EQ(prompter.shown[0].title, "服务器管理");
        EXPECT_EQ(prompter.shown[0].icon, PromptIcon::Warning);
        EXPECT_EQ(page->FocusField(), c.focus) << c.message;
    }
    // No failed save raised the version.
    EXPECT_EQ(Value("select OrganizeVersion from t_enterprise where AccountID = 1"), "3");
}

// The full name is trimmed before storing. The description is kept exactly, quotes, semicolon and
// backslash included. A successful save raises OrganizeVersion from 3 to 4, updates
// enterpriseName, posts the header refresh and shows one saved box.
TEST_F(EnterpriseDb, SaveWritesBothTablesAndRaisesTheVersion) {
    auto page = LoadedPage();
    EntInfoView& v = page->view;
    v.fullName = "  青禾数字科技有限公司 ";
    v.description = "it's \"ok\"; a\\b";      // not checked: saved as typed
    v.webSite = "https://qinghe.example/im/"; // slashes are allowed in the web site
    page->ChooseIndustry("金融业");
    page->ChooseSubIndustry("保险");
    page->ChooseProvince("广东省");
    page->ChooseCity("深圳市");
    page->ChooseDistrict("南山区");
    // A leap day, stored with a midnight time.
    v.founded = *DateTimeFromSqlText("2020-02-29");
    ASSERT_TRUE(page->Save());
    EXPECT_EQ(prompter.Texts(), (std::vector<std::string>{texts::kSaved}));
    EXPECT_EQ(prompter.shown[0].title, "服务器管理");
    EXPECT_EQ(Value("select AccountName from t_enterprise where AccountID = 1"), "青禾数字科技有限公司");
    EXPECT_EQ(Value("select OrganizeVersion from t_enterprise where AccountID = 1"), "4");
    EXPECT_EQ(Value("select HomeUrl from t_enterprise where AccountID = 1"), "https://qinghe.example/im/");
    EXPECT_EQ(Value("select concat(Industry, '/', SubIndustry) from t_enterprise where AccountID = 1"),
              "金融业/保险");
    EXPECT_EQ(Value("select CreateDate from t_enterprise where AccountID = 1"), "2020-02-29 00:00:00");
    EXPECT_EQ(Value("select memo from t_enterprise_info where AccountID = 1"), "it's \"ok\"; a\\b");
    EXPECT_EQ(Value("select concat(Province, City, District) from t_enterprise_info where AccountID = 1"),
              "广东省深圳市南山区");
    EXPECT_EQ(CurrentSignIn().enterpriseName, "青禾数字科技有限公司");
    EXPECT_NE(std::find(ui.posted.begin(), ui.posted.end(), std::make_pair(MSG_REFRESH_HEADER, 0)),
              ui.posted.end());
    EXPECT_TRUE(page->ButtonEnabled());
}

// With the OrgMgr row deleted and guide mode on, the save button shows the next caption. A save
// then inserts the row with index 1 and posts guide page 2, and shows no box.
TEST_F(EnterpriseDb, InGuideModeTheGuideMovesOnInsteadOfTheBox) {
    ASSERT_TRUE(
        root->Directory().Exec().ExecSql("delete from t_guidemodule where GuideModuleName = 'OrgMgr'"));
    SetGuideMode(true);
    auto page = LoadedPage();
    EXPECT_EQ(page->SaveCaption(), texts::kNext);
    ASSERT_TRUE(page->Save());
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(Value("select GuideIndex from t_guidemodule where GuideModuleName = 'OrgMgr'"), "1");
    EXPECT_EQ(ui.posted.back(), std::make_pair(MSG_GUIDE_PAGE, 2));
    // A second save updates the row it inserted.
    ASSERT_TRUE(root->OrgMgr().SetOrgGuideIndex(2));
    // The count stays 1 because the second call updated the inserted row instead of adding
    // another.
    EXPECT_EQ(Value("select count(*) from t_guidemodule where GuideModuleName = 'OrgMgr'"), "1");
    EXPECT_EQ(Value("select GuideIndex from t_guidemodule where GuideModuleName = 'OrgMgr'"), "2");
}

// The second statement fails, and the full name written by the first is rolled back. The version
// stays 3, no box is shown, the button stays enabled, and the view keeps the typed values.
TEST_F(EnterpriseDb, AFailingSecondStatementRollsTheFirstBack) {
    auto page = LoadedPage();
    page->view.fullName = "不会保存的名称";
    page->view.tel = std::string(60, '1'); // longer than the column: the second update fails
    EXPECT_FALSE(page->Save());
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_TRUE(page->ButtonEnabled());
    EXPECT_EQ(Value("select AccountName from t_enterprise where AccountID = 1"), "青禾信息技术有限公司");
    EXPECT_EQ(Value("select OrganizeVersion from t_enterprise where AccountID = 1"), "3");
    EXPECT_EQ(page->view.fullName, "不会保存的名称"); // the fields keep the typed values
}

// A stored province missing from the lookup list loads as no selection with no cities, so Save
// fails on the province check.
TEST_F(EnterpriseDb, AStoredProvinceMissingFromTheLookupsIsNoSelection) {
    ASSERT_TRUE(root->Directory().Exec().ExecSql(
        "update t_enterprise_info set Province = '火星省' where AccountID = 1"));
    auto page = LoadedPage();
    EXPECT_EQ(page->view.province, "");
    EXPECT_TRUE(page->view.cities.empty());
    EXPECT_FALSE(page->Save());
    EXPECT_EQ(prompter.Texts(), (std::vector<std::string>{texts::kNoProvince}));
}

// A second Load keeps typed values. A root whose database config points at port 1 on loopback
// cannot connect, yet its page still counts as loaded, with empty fields, no provinces and an
// enabled button.
TEST_F(EnterpriseDb, LoadHappensOnceAndWithoutADatabaseLeavesTheFieldsEmpty) {
    auto page = LoadedPage();
    page->view.fullName = "typed";
    page->Load();
    EXPECT_EQ(page->view.fullName, "typed");

    testsupport::WriteFile(install.appServer() + "DBConfig.db", "[DBConfig]\r\nIP=127.0.0.1\r\nPort=1\r\n");
    TIMRoot offline(prompter);
    offline.ConfigureFactories();
    EntInfoController empty(offline);
    empty.Load();
    EXPECT_TRUE(empty.Loaded());
    EXPECT_EQ(empty.view.fullName, "");
    EXPECT_TRUE(empty.view.provinces.empty());
    EXPECT_TRUE(empty.ButtonEnabled());
}
