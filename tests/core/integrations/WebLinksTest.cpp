/*
 * Tests the helpers that build links into the web administration pages. PercentEncode and
 * Base64Lines are the two encoding layers that SignedQuery and SignedQueryEx apply to a query made
 * from a login, a password, an action and a signing key. FillUrlTemplate puts that query into a
 * URL with a single %s. HelpLinkUrl builds help addresses from the configured web server address
 * and port. WebSigningKey and InstallationQueryFields read the key, counts and flag from the
 * console settings.
 */
#include "core/integrations/WebLinks.h"
#include "core/config/ConfigCatalogue.h"
#include "core/config/ConfigStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kKey = "Vt7qK2mXa9LpR4sW";

// Only letters, digits, '-', '.' and '_' pass through. The tilde and the sub-delimiters are
// escaped too, hex digits are upper case, each byte of a multi-byte UTF-8 character is escaped on
// its own, and an empty input gives an empty output.
TEST(PercentEncode, KeepsUnreservedAndEscapesEveryOtherByte) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"AZaz09-._", "AZaz09-._"},
        {"a b", "a%20b"},
        {"+/=", "%2B%2F%3D"},
        {"\r\n", "%0D%0A"},
        {"~*'()", "%7E%2A%27%28%29"},
        {"\xE7\xAE\xA1", "%E7%AE%A1"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::PercentEncode(c.in), c.out) << c.in;
}

// Each 3 input bytes become 4 characters, so 57 bytes fill one 76-character line; Base64 alone
// pads 1 or 2 leftover bytes with '=' up to 4 characters.
TEST(Base64Lines, BreaksAfterEverySeventySixCharactersIncludingTheLastFullLine) {
    EXPECT_EQ(core::Base64("a"), "YQ==");
    EXPECT_EQ(core::Base64("ab"), "YWI=");
    EXPECT_EQ(core::Base64("abc"), "YWJj");
    // 57 bytes make exactly one full line, which is ended as well.
    std::string full = core::Base64Lines(std::string(57, 'x'));
    // 76 characters plus the CRLF, which is added even though no line follows.
    ASSERT_EQ(full.size(), 78u);
    EXPECT_EQ(full.substr(76), "\r\n");
    // 58 bytes spill into a second line without a break at its end.
    std::string longer = core::Base64Lines(std::string(58, 'x'));
    EXPECT_EQ(longer.substr(76, 2), "\r\n");
    // 76 characters, CRLF, then the 58th byte encoded as 4 padded characters: 76 + 2 + 4 = 82.
    EXPECT_EQ(longer.size(), 82u);
    EXPECT_NE(longer.back(), '\n');
    EXPECT_EQ(core::Base64Lines("short"), core::Base64("short"));
}

// The expected text is the Base64 lines percent-encoded, so each CRLF appears as %0D%0A and the
// padding as %3D. The loop then checks that nothing else is left in the result.
TEST(SignedQuery, NonAsciiLoginIsSentInUtf8AndTheResultHoldsOnlyUnreservedCharactersAndEscapes) {
    std::string q = core::SignedQuery("管理员", "e10adc3949ba59abbe56e057f20f883e", "attrs", kKey);
    EXPECT_EQ(q, "dXNlcm5hbWU9566h55CG5ZGYJms9YzE4MzE4ZGEzMTIyM2FlNDA5NWY0OTg2YzY2N2UyMjEmdj0w%0D%0A"
                 "ZDgzZmZlZTBmMjczOTI0ZjRmOTgwZjk3ZTRhZDE3MCZhY3Rpb249YXR0cnMmY2xpZW50PTMuMA%3D%3D%0D%0A");
    for (char c : q)
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '%' || c == '-' || c == '.' ||
                    c == '_');
}

// The extended query adds the counts, ver and flag fields to the plain one. With the same inputs
// and key it gives this exact text, so ver comes straight from the fields here.
TEST(SignedQuery, ExtendedFormCarriesCountsVerAndFlag) {
    core::ExtendedQueryFields fields;
    fields.counts = 3;
    fields.ver = 42;
    fields.flag = 1;
    EXPECT_EQ(core::SignedQueryEx("admin", "123456", "nimbraadmin", fields, kKey),
              "dXNlcm5hbWU9YWRtaW4maz03ZDBlMWEwYWMzZGY4YWYxM2Y2OTFlYmYwZTM0OGExZSZ2PTNhYjJm%0D%0A"
              "MDdmZGE3MmJhOTU0Njg3NDU5YTFmY2M2ZDhhJmNvdW50cz0zJmFjdGlvbj1uaW1icmFhZG1pbiZ2%0D%0A"
              "ZXI9NDImY2xpZW50PTMuMCZmbGFnPTE%3D");
    // The key takes part in the digests.
    EXPECT_NE(core::SignedQueryEx("admin", "123456", "nimbraadmin", fields, "0000000000000000"),
              core::SignedQueryEx("admin", "123456", "nimbraadmin", fields, kKey));
}

// The template must hold exactly one %s conversion, and %% becomes a single '%'. A template with
// no conversion comes back unchanged. A second %s, any other conversion, a trailing lone '%' or an
// empty template all give an empty string.
TEST(FillUrlTemplate, PutsTheQueryInPlaceOfTheOnlyPercentS) {
    struct Case {
        std::string templ, out;
    } cases[] = {
        {"http://h:1/login.php?p=%s", "http://h:1/login.php?p=Q"},
        {"http://h:1/login.php", "http://h:1/login.php"}, // no %s: the query is dropped
        {"http://h/100%%/?p=%s", "http://h/100%/?p=Q"},
        {"http://h/?a=%s&b=%s", ""},
        {"http://h/?a=%d", ""},
        {"http://h/?a=%", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::FillUrlTemplate(c.templ, "Q"), c.out) << c.templ;
}

// Both helpers join the web server address, the second Apache port and the page's help path. An
// address of only spaces counts as unset, so no URL is built and opening the link fails.
TEST(HelpLinks, AreBuiltFromTheWebServerAddressAndPort) {
    testsupport::SampleInstall install;
    ASSERT_TRUE(core::WriteConfig(core::cfg::Apache22Ip, "192.168.9.4"));
    ASSERT_TRUE(core::WriteConfig(core::cfg::Apache22Port2, "14132"));
    EXPECT_EQ(core::HelpLinkUrl(core::kHelpLdap), "http://192.168.9.4:14132/down/faqcon/26");
    EXPECT_EQ(core::WebLinkURL(core::kHelpSms), "http://192.168.9.4:14132/down/faqcon/24");
    ASSERT_TRUE(core::WriteConfig(core::cfg::Apache22Ip, "   "));
    EXPECT_EQ(core::HelpLinkUrl(core::kHelpVideoConference), "");
    EXPECT_FALSE(core::OpenHelpLink(core::kHelpVideoConference));
}

TEST(WebSettings, KeyCountsAndFlagComeFromTheConsoleSettings) {
    testsupport::SampleInstall install;
    // The sample installation's key has 16 characters, the same length as kKey above.
    EXPECT_EQ(core::WebSigningKey().size(), 16u);
    ASSERT_TRUE(core::WriteConfig(core::cfg::WebCounts, "12"));
    ASSERT_TRUE(core::WriteConfig(core::cfg::WebFlag, "2"));
    // Counts and flag are read back from the console settings as integers.
    auto fields = core::InstallationQueryFields();
    EXPECT_EQ(fields.counts, 12);
    EXPECT_EQ(fields.flag, 2);
}

} // namespace
