// The text-template procedure: order and case of the placeholders, encodings, line ends, shell safety.

#include "core/deploy/TemplateText.h"
#include "platform/TextCodec.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>

using namespace testsupport;

namespace {

// Fill writes the template to a fresh temporary folder, fills it and returns the text; the folder
// is gone once it returns, and shell mode is off by default.
std::string Fill(const std::string& templateBytes, const core::Placeholders& values, bool shell = false) {
    TempDir dir;
    WriteFile(dir.path() + "t.txt", templateBytes);
    std::string text;
    EXPECT_TRUE(core::FillTemplate(dir.path() + "t.txt", values, shell, text));
    return text;
}

TEST(TemplateText, ReplacesEveryOccurrenceInListOrderWithoutRegardToCase) {
    struct Case {
        std::string templ;
        core::Placeholders values;
        std::string expected;
    };
    // In the expected texts, LF becomes CRLF and the final line end is dropped; the writer adds
    // CRLF to every line itself. In the second case, "ab" replaces inside both "abc" and "ABC"
    // first, so "abc" is never found.
    const Case cases[] = {
        {"IP=MYSQL_IP\nip2=mysql_ip;Mysql_Ip",
         {{"mysql_ip", "10.0.0.1"}},
         "IP=10.0.0.1\r\nip2=10.0.0.1;10.0.0.1"},
        // An earlier word that is part of a later one wins.
        {"abc ABC", {{"ab", "X"}, {"abc", "Y"}}, "Xc XC"},
        // A value holding a later word goes in as it is: only the template's own text is searched.
        {"u=mysql_user p=mysql_psw",
         {{"mysql_user", "mysql_psw"}, {"mysql_psw", "secret"}},
         "u=mysql_psw p=secret"},
        {"pwd=ldap_pwd host=ldap_host",
         {{"ldap_host", "h"}, {"ldap_pwd", "xLDAP_HOSTx"}},
         "pwd=xLDAP_HOSTx host=h"},
        // Nor is a word formed by a value and the text around it.
        {"a=mysql_ip_port", {{"mysql_ip", "mysql"}, {"mysql_port", "9"}}, "a=mysql_port"},
        // An earlier word inside a later one, not at its start, still wins.
        {"x=mysql_ip", {{"sql_ip", "S"}, {"mysql_ip", "M"}}, "x=myS"},
        // A missing value becomes the empty text.
        {"[a]\r\nk=apache22_ip\r\n", {{"apache22_ip", ""}}, "[a]\r\nk="},
        {"", {{"x", "y"}}, ""},
    };
    // Each case gets its own temporary file through Fill.
    for (const Case& c : cases)
        EXPECT_EQ(Fill(c.templ, c.values), c.expected) << c.templ;
}

TEST(TemplateText, WritesGbkOrUtf8WithCrLfOnEveryLine) {
    TempDir dir;
    // A GBK template with LF line ends and no final line end.
    WriteFile(dir.path() + "t.php", Gbk("<?php\n// 用户中心\n$h = 'apache22_ip';"));
    // The gbk/ folder is created, and the value is written in GBK like the rest of the text.
    ASSERT_TRUE(core::WriteTemplateTarget(dir.path() + "t.php", dir.path() + "gbk/out.php",
                                          {{"apache22_ip", "服务器"}}, core::TemplateEncoding::Gbk,
                                          core::TargetFolder::Create));
    EXPECT_EQ(ReadFile(dir.path() + "gbk/out.php"), Gbk("<?php\r\n// 用户中心\r\n$h = '服务器';\r\n"));
    // The same GBK template written as UTF-8 gives the UTF-8 text, so the template is decoded
    // before it is re-encoded.
    ASSERT_TRUE(core::WriteTemplateTarget(dir.path() + "t.php", dir.path() + "out.php",
                                          {{"apache22_ip", "服务器"}}, core::TemplateEncoding::Utf8,
                                          core::TargetFolder::Create));
    EXPECT_EQ(ReadFile(dir.path() + "out.php"), "<?php\r\n// 用户中心\r\n$h = '服务器';\r\n");
}

TEST(TemplateText, FolderRulesAndMissingTemplateLeaveTheTargetAlone) {
    TempDir dir;
    WriteFile(dir.path() + "t.txt", "v=x");
    WriteFile(dir.path() + "old/target.txt", "old bytes");
    // A missing template returns false and leaves the existing target's bytes alone.
    EXPECT_FALSE(core::WriteTemplateTarget(dir.path() + "missing.txt", dir.path() + "old/target.txt", {},
                                           core::TemplateEncoding::Gbk, core::TargetFolder::Create));
    EXPECT_EQ(ReadFile(dir.path() + "old/target.txt"), "old bytes");

    // SkipWhenMissing returns true yet writes nothing and creates no folder, while MustExist
    // returns false.
    EXPECT_TRUE(core::WriteTemplateTarget(dir.path() + "t.txt", dir.path() + "skip/target.txt", {},
                                          core::TemplateEncoding::Gbk, core::TargetFolder::SkipWhenMissing));
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "skip"));
    EXPECT_FALSE(core::WriteTemplateTarget(dir.path() + "t.txt", dir.path() + "must/target.txt", {},
                                           core::TemplateEncoding::Gbk, core::TargetFolder::MustExist));
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "must"));
    // A folder that cannot be made: a file stands where it should be.
    WriteFile(dir.path() + "blocked", "a file");
    // Create fails when a file stands in place of the folder, and that file is left unchanged.
    EXPECT_FALSE(core::WriteTemplateTarget(dir.path() + "t.txt", dir.path() + "blocked/target.txt", {},
                                           core::TemplateEncoding::Gbk, core::TargetFolder::Create));
    EXPECT_EQ(ReadFile(dir.path() + "blocked"), "a file");
}

TEST(TemplateText, ShellScriptsGetLfAndValuesThatCannotRunCommands) {
    TempDir dir;
    // The fixture script prints each filled-in value with printf %s into password.out and
    // user.out.
    std::string templ = ReadFile(SourcePath("tests/fixtures/deploy/print-values.bat"));
    WriteFile(dir.path() + "print-values.bat", templ);
    // The value holds single quotes, a semicolon, $(), backticks, double quotes, $HOME, a
    // backslash and a comment sign, any of which would run or alter a command if pasted unquoted.
    const std::string hostile = "p'w;$(touch pwned1)`touch pwned2`\"$HOME\\n' ; touch pwned3 #";
    ASSERT_TRUE(core::WriteTemplateTarget(dir.path() + "print-values.bat",
                                          dir.path() + "run/print-values.bat",
                                          {{"mysql_psw", hostile}, {"mysql_user", "root"}},
                                          core::TemplateEncoding::Gbk, core::TargetFolder::Create));
    std::string script = ReadFile(dir.path() + "run/print-values.bat");
    // The written script holds no carriage return, only LF line ends.
    EXPECT_EQ(script.find('\r'), std::string::npos);
    std::string command = "cd '" + dir.path() + "run' && /bin/sh print-values.bat";
    // The script runs inside run/, and an exit status of 0 plus the exact file contents show each
    // value arrived intact.
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFile(dir.path() + "run/password.out"), hostile);
    EXPECT_EQ(ReadFile(dir.path() + "run/user.out"), "root");
    // None of the injected commands created its file.
    for (const char* f : {"pwned1", "pwned2", "pwned3"})
        EXPECT_FALSE(std::filesystem::exists(dir.path() + "run/" + f)) << f;

    // Ordinary values are written exactly as they are.
    ASSERT_TRUE(core::WriteTemplateTarget(dir.path() + "print-values.bat", dir.path() + "run/plain.bat",
                                          {{"mysql_psw", "mabrel735946"}, {"mysql_user", "root"}},
                                          core::TemplateEncoding::Gbk, core::TargetFolder::Create));
    // A plain value appears inside single quotes exactly as it was given.
    EXPECT_NE(ReadFile(dir.path() + "run/plain.bat").find("printf %s 'mabrel735946' > password.out\n"),
              std::string::npos);
    // ShellSingleQuoted leaves a string without a single quote unchanged, '$' included, so the
    // quotes seen above belong to the template.
    EXPECT_EQ(core::ShellSingleQuoted("a-b_c.1:$x"), "a-b_c.1:$x");
}

} // namespace
