/*
 * Tests the in-memory name search. Items are added with a key, a shown name and a record. They are
 * searched in initials mode (kSearchBopomofo) or in text mode, and chosen through callbacks.
 * Search returns pairs of shown text and a result whose orderKey, index and kind the tests check.
 * Choose and Fill call the callbacks set by OnSelect and OnFill. The placeholder check and the
 * drop-down size rule are covered as well.
 */
#include "core/org/TDataCollection.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

// The Nth name gets PID N, key 'N@x' and the record {N, name, 'N@x'}, so an item's index is its
// PID minus 1.
TDataCollection Names(std::initializer_list<const char*> names) {
    TDataCollection c;
    int pid = 1;
    for (const char* name : names) {
        std::string id = std::to_string(pid++);
        c.AddItem(id + "@x", name, {id, name, id + "@x"});
    }
    return c;
}

// Keeps only the shown texts, in the order Search returned them.
std::vector<std::string> Shown(const std::vector<SearchMatch>& matches) {
    std::vector<std::string> texts;
    for (const auto& m : matches)
        texts.push_back(m.first);
    return texts;
}

} // namespace

// The first two names tie at key 32 and are then ordered by name, the prefix before the longer
// name. The mixed name matches by its letters and by initials at position 1, which gives the
// larger key 64 and puts it last. The first match is item 2 with kind 0.
TEST(DataCollection, InitialsFindNamesOrderedByKeyThenName) {
    TDataCollection c = Names({"张三丰", "李四", "张三", "ZS李"});
    auto matches = c.Search(kSearchBopomofo, "zs");
    // Initials only at position 1: key 32; name and initials at position 1: key 64.
    EXPECT_EQ(Shown(matches), (std::vector<std::string>{"张三", "张三丰", "ZS李"}));
    EXPECT_EQ(matches[0].second.orderKey, 32);
    EXPECT_EQ(matches[1].second.orderKey, 32);
    EXPECT_EQ(matches[2].second.orderKey, 64);
    EXPECT_EQ(matches[0].second.index, 2);
    EXPECT_EQ(matches[0].second.kind, 0);
    // Initials come back in upper case, one letter per character of the name.
    EXPECT_EQ(c.Item(0).Initials(), "ZSF");
}

TEST(DataCollection, SearchTextRules) {
    TDataCollection c = Names({"张三", "李四", "Tom王", "王芳"});
    struct Case {
        const char* text;
        std::vector<std::string> shown;
    } cases[] = {
        {"z,s", {"张三"}},         // commas are removed
        {",,", {}},                // nothing left to look for
        {"TOM", {"Tom王"}},        // letters compared without regard to case
        {"王", {"王芳", "Tom王"}}, // by position: 1 before 4
        {"w", {"王芳", "Tom王"}},  // initials: W at 1 (key 32) before W at 4 (key 128)
        {"张 ", {}},               // a trailing blank is searched with the blank
        {"ls", {"李四"}},
        {"q", {}},
    };
    for (const auto& k : cases)
        EXPECT_EQ(Shown(c.Search(kSearchBopomofo, k.text)), k.shown) << k.text;
}

// Text mode compares only names, so initials find nothing. An unknown mode name, or a text made
// only of commas, returns no results.
TEST(DataCollection, OtherModes) {
    TDataCollection c = Names({"张三", "李四"});
    EXPECT_TRUE(c.Search(kSearchText, "zs").empty()); // names only
    EXPECT_EQ(Shown(c.Search(kSearchText, "三")), (std::vector<std::string>{"张三"}));
    EXPECT_TRUE(c.Search("NoSuchMode", "张").empty());
    EXPECT_TRUE(c.Search(kSearchText, ",").empty());
}

// A heading result (kind 2) and an index past the end are both ignored, so only the real item
// reaches the select callback. Fill calls the fill callback once.
TEST(DataCollection, ChoosingCallsTheSelectionOnlyForItems) {
    TDataCollection c = Names({"张三", "李四"});
    std::vector<std::string> chosen;
    c.OnSelect([&](const TDataCollectionItem& item) { chosen.push_back(item.Data().UserName); });
    TSearchResult heading;
    heading.kind = 2;
    heading.index = 0;
    c.Choose(heading);
    TSearchResult outside;
    outside.index = 5;
    c.Choose(outside);
    c.Choose(c.Search(kSearchBopomofo, "ls").at(0).second);
    EXPECT_EQ(chosen, (std::vector<std::string>{"李四"}));
    int fills = 0;
    c.OnFill([&] { ++fills; });
    c.Fill();
    EXPECT_EQ(fills, 1);
}

// With no placeholder set, even an empty string is not a placeholder. Once one is set, the whole
// text must match, case aside.
TEST(DataCollection, PlaceholderIsComparedWithoutRegardToCase) {
    TDataCollection c;
    EXPECT_FALSE(c.IsPlaceholder(""));
    c.SetPlaceholder("Find (name)");
    EXPECT_TRUE(c.IsPlaceholder("find (NAME)"));
    EXPECT_FALSE(c.IsPlaceholder("find"));
}

// The expected values fit this rule: row height is the larger of 17 and the font height (14 gives
// 17, 20 gives 20). Height is rows times row height plus 5, with rows capped at 8 (12 gives 8).
// Width is the larger of the control width and the text width plus 30 (60 gives 120, 200 gives
// 230).
TEST(DataCollection, DropDownShowsAtMostEightRows) {
    DropDownSize s = DropDownSizeFor(120, 14, 60, 3);
    EXPECT_EQ(s.rowHeight, 17);
    EXPECT_EQ(s.height, 17 * 3 + 5);
    EXPECT_EQ(s.width, 120);
    s = DropDownSizeFor(120, 20, 200, 12);
    EXPECT_EQ(s.rowHeight, 20);
    EXPECT_EQ(s.height, 20 * 8 + 5);
    EXPECT_EQ(s.width, 230);
}
