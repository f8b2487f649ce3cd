#pragma once
// The text-template procedure of the component writers: placeholders filled from the master values.

#include <string>
#include <vector>

namespace core {

struct Placeholder {
    std::string word;  // matched without regard to letter case
    std::string value; // UTF-8
};
using Placeholders = std::vector<Placeholder>;

enum class TemplateEncoding { Gbk, Utf8 };

// What happens when the target's folder is missing.
enum class TargetFolder {
    Create,          // created with all missing parents
    SkipWhenMissing, // nothing is written; the write counts as done
    MustExist        // nothing is written; the write fails
};

// The text with every placeholder replaced in list order, every occurrence, without regard to case,
// as if the list were applied one placeholder after another, except that only the text itself is
// searched: a value already put in is never searched again, so a value that happens to contain a later
// placeholder's word (a password, a path) goes in as it is.
std::string FillPlaceholders(const std::string& text, const Placeholders& values);

// The template (GBK, any line ends) as one text of lines joined by CR LF, with every placeholder
// replaced in list order, every occurrence, without regard to case. Values go in unchanged, except in
// shell scripts (see IsShellScript): there every value is written for a single-quoted shell word, so
// that a quote in it cannot end the word. False when the template is missing or unreadable.
bool FillTemplate(const std::string& templatePath, const Placeholders& values, bool shellScript,
                  std::string& text);

// The filled text as the target's bytes: every line ended by CR LF (shell scripts: LF, which /bin/sh
// needs), in GBK or UTF-8 (no byte-order mark).
std::string TemplateOutputBytes(const std::string& text, TemplateEncoding encoding, bool shellScript);

// Fills the template and replaces the target atomically. False (target untouched) when the template is
// missing, the folder rule refuses or the write fails.
bool WriteTemplateTarget(const std::string& templatePath, const std::string& targetPath,
                         const Placeholders& values, TemplateEncoding encoding, TargetFolder folderRule);

// The suite's scripts (".bat", ".sh") are POSIX shell scripts here.
bool IsShellScript(const std::string& targetPath);

// The value as the inside of a single-quoted shell word: every ' becomes '\'' (ends the word, an
// escaped quote, opens it again). Values without a quote stay byte-identical.
std::string ShellSingleQuoted(const std::string& value);

// The value sets of the templates, each read from the configuration files when called.
Placeholders DatabaseValues();
// The IM client's server list; the public variant names the public address for the IM, web and FTP
// servers.
Placeholders ClientAddressValues(bool publicFile);
// The uc web application's config.php.
Placeholders WebApplicationValues();

} // namespace core
