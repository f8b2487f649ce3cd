/*
 * Fills the suite's text templates. A GBK template is read, its lines are joined by CR LF, its
 * placeholders are replaced, and the result is written with the target's line ends and encoding.
 * FillPlaceholders works on a list of pieces: template text is split at each matched word, and
 * inserted values are marked so that later words never match inside them. The value builders at
 * the end read the configuration on every call, so the values are those stored when a target is
 * written.
 */
#include "core/deploy/TemplateText.h"

#include "core/config/ConfigCatalogue.h"
#include "core/config/ConfigStore.h"
#include "core/config/InstallFolder.h"
#include "core/config/TKV_OEMMgr.h"
#include "core/util/TextUtil.h"
#include "platform/AtomicFile.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"

namespace core {
namespace {

// Splits text into lines the way the suite's text lists do: CR LF, LF or CR end a line, and a final
// line end adds no empty line.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string current;
    // pending tells whether the current line has any character since the last line end. Example:
    // "a\r\nb\r\n" gives a and b, while "a\r\n\r\n" gives a and an empty line.
    bool pending = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(current);
            current.clear();
            pending = false;
            // CR followed by LF is one line end, and a lone CR or LF is one as well. LF followed
            // by CR counts as two.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            current.push_back(c);
            pending = true;
        }
    }
    if (pending)
        lines.push_back(current);
    return lines;
}

// Pieces of a text being filled: template text, still searched, or a value put in, never searched.
struct Piece {
    std::string text;
    // True for text that came from a value. SplitAtWord passes such pieces through untouched.
    bool value;
};

// Replaces each occurrence of the word in the template pieces by a value piece.
void SplitAtWord(std::vector<Piece>& pieces, const std::string& word, const std::string& value) {
    std::vector<Piece> out;
    out.reserve(pieces.size());
    for (Piece& piece : pieces) {
        if (piece.value) {
            out.push_back(std::move(piece));
            continue;
        }
        const std::string& t = piece.text;
        size_t start = 0;
        size_t i = 0;
        // The scan goes left to right and resumes after each match, so matches never overlap.
        // Example: word "ab" in "xabab" gives "x", value, value. The word must not be empty, since
        // a zero-length match never advances i; FillPlaceholders leaves empty words out.
        while (i + word.size() <= t.size()) {
            // The comparison ignores case, so "MYSQL_IP" in a template matches the word
            // "mysql_ip".
            if (SameTextIgnoringCase(std::string_view(t).substr(i, word.size()), word)) {
                if (i > start)
                    out.push_back({t.substr(start, i - start), false});
                out.push_back({value, true});
                i += word.size();
                start = i;
            } else {
                ++i;
            }
        }
        // Text after the last match stays a template piece, so the placeholders that come later
        // can still match in it.
        if (start < t.size())
            out.push_back({t.substr(start), false});
    }
    pieces = std::move(out);
}

} // namespace

std::string FillPlaceholders(const std::string& text, const Placeholders& values) {
    // Starts as one template piece, and each placeholder splits only the template pieces left by
    // earlier ones. Example: if p1 is replaced by "x_p2" and p2 comes later, the "x_p2" inside the
    // value stays as it is.
    std::vector<Piece> pieces{{text, false}};
    for (const Placeholder& p : values)
        if (!p.word.empty())
            SplitAtWord(pieces, p.word, p.value);
    std::string out;
    for (const Piece& piece : pieces)
        out += piece.text;
    return out;
}

bool IsShellScript(const std::string& targetPath) {
    std::string lower = ToLowerAscii(targetPath);
    // Compared on the lower-cased path, so "RUN.BAT" counts as well.
    return EndsWith(lower, ".bat") || EndsWith(lower, ".sh");
}

std::string ShellSingleQuoted(const std::string& value) {
    return ReplaceAll(value, "'", "'\\''");
}

bool FillTemplate(const std::string& templatePath, const Placeholders& values, bool shellScript,
                  std::string& text) {
    if (!platform::FileExists(templatePath))
        return false;
    auto bytes = platform::ReadFileBytes(templatePath);
    if (!bytes)
        return false;
    // The template is always decoded from GBK and split by SplitLines. Any line ends become CR LF
    // in the joined text, and a final line end is dropped.
    std::vector<std::string> lines = SplitLines(platform::GbkToUtf8(*bytes));
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            joined += "\r\n";
        joined += lines[i];
    }
    // The values are quoted in a copy, so the caller's list stays unchanged. Quoting applies to
    // every value, whether or not the template surrounds it with quotes.
    Placeholders quoted = values;
    if (shellScript)
        for (Placeholder& p : quoted)
            p.value = ShellSingleQuoted(p.value);
    text = FillPlaceholders(joined, quoted);
    return true;
}

std::string TemplateOutputBytes(const std::string& text, TemplateEncoding encoding, bool shellScript) {
    const char* eol = shellScript ? "\n" : "\r\n";
    std::string out;
    // The filled text is split again, so its CR LF become LF in scripts, and a value holding a
    // line break is split like any other line. Every line gets a line end, the last one included.
    for (const std::string& line : SplitLines(text)) {
        out += line;
        out += eol;
    }
    // UTF-8 output is the text as it stands. Otherwise the text is converted to GBK after the line
    // ends are set.
    return encoding == TemplateEncoding::Utf8 ? out : platform::Utf8ToGbk(out);
}

bool WriteTemplateTarget(const std::string& templatePath, const std::string& targetPath,
                         const Placeholders& values, TemplateEncoding encoding, TargetFolder folderRule) {
    // Whether the target is a script depends on the target path, not the template path. It decides
    // both the value quoting and the line ends.
    bool shell = IsShellScript(targetPath);
    std::string text;
    // The template is filled before the folder rule is checked, so a missing template fails even
    // under SkipWhenMissing.
    if (!FillTemplate(templatePath, values, shell, text))
        return false;
    std::string folder = platform::ParentDirectory(targetPath);
    // A bare file name has an empty parent and skips the folder check. With SkipWhenMissing a
    // missing folder returns true and nothing is written, and with Create a failed
    // CreateDirectories returns false.
    if (!folder.empty() && !platform::DirectoryExists(folder)) {
        if (folderRule == TargetFolder::SkipWhenMissing)
            return true;
        if (folderRule == TargetFolder::MustExist || !platform::CreateDirectories(folder))
            return false;
    }
    return platform::WriteFileAtomic(targetPath, TemplateOutputBytes(text, encoding, shell));
}

Placeholders DatabaseValues() {
    return {{"mysql_ip", ReadConfig(cfg::DbIp)},
            {"mysql_port", ReadConfig(cfg::DbPort)},
            {"mysql_user", ReadConfig(cfg::DbUserName)},
            {"mysql_psw", ReadConfig(cfg::DbPsw)}};
}

Placeholders ClientAddressValues(bool publicFile) {
    // Read once and used for every public-address row of the public file.
    std::string wlan = ReadConfig(cfg::WLanIp);
    // Rows in the order of the internal file; the public file takes the rows on the public address
    // first.
    struct Row {
        const char* word;
        const cfg::ConfigKey* internal;
        bool publicAddress; // the public file takes WLan_ip instead
    };
    static const Row rows[] = {
        {"jabber_ip", &cfg::JabberIp, true},
        {"jabber_port1", &cfg::JabberPort1, false},
        {"jabber_port2", &cfg::JabberPort2, false},
        {"p2p_ip", &cfg::P2pIp, false},
        {"p2p_WLanip", &cfg::WLanIp, true},
        {"p2p_port", &cfg::P2pPort, false},
        {"transfer_ip", &cfg::TransferIp, false},
        {"transfer_WLanip", &cfg::WLanIp, true},
        {"transfer_port", &cfg::TransferPort, false},
        {"apache22_ip", &cfg::Apache22Ip, true},
        {"apache22_port0", &cfg::Apache22Port0, false},
        {"apache22_port1", &cfg::Apache22Port1, false},
        {"apache22_port2", &cfg::Apache22Port2, false},
        {"Offline_ip", &cfg::OfflineIp, true},
        {"Offline_port", &cfg::OfflinePort, false},
        {"FileArk_ip", &cfg::FileArkIp, true},
        {"FileArk_port", &cfg::FileArkPort, false},
    };
    // Example: for the public file, jabber_ip, p2p_WLanip, transfer_WLanip, apache22_ip,
    // Offline_ip and FileArk_ip come first, all with the WLan_ip value, followed by the other rows
    // in table order with their own keys. The internal file keeps table order, and each row takes
    // its own key.
    Placeholders first;
    Placeholders rest;
    for (const Row& row : rows) {
        if (publicFile && row.publicAddress)
            first.push_back({row.word, wlan});
        else if (publicFile)
            rest.push_back({row.word, ReadConfig(*row.internal)});
        else
            first.push_back({row.word, ReadConfig(*row.internal)});
    }
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

Placeholders WebApplicationValues() {
    // The flag "1" becomes the word true; any other value, empty included, gives false. The same
    // rule applies to MD5Enable.
    std::string ldapEnabled = ReadConfig(cfg::LdapAuthEnable);
    TKV_OEMMgr oem;
    // When the branding loads, the hotline and web address come from it; otherwise they come from
    // the vendor settings.
    bool branded = oem.LoadBranding();
    std::string md5 = ReadConfigOrDefault(cfg::TemplateMd5Enable);
    return {{"apache22_ip", ReadConfig(cfg::Apache22Ip)},
            {"apache22_port0", ReadConfig(cfg::Apache22Port0)},
            {"apache22_port1", ReadConfig(cfg::Apache22Port1)},
            {"apache22_port2", ReadConfig(cfg::Apache22Port2)},
            {"wlan_ip", ReadConfig(cfg::WLanIp)},
            {"jabber_ip", ReadConfig(cfg::JabberIp)},
            {"jabber_port1", ReadConfig(cfg::JabberPort1)},
            {"jabber_port2", ReadConfig(cfg::JabberPort2)},
            {"ldap_key", ldapEnabled == "1" ? "true" : "false"},
            {"oemtel", branded ? oem.TelPhone() : ReadConfig(cfg::VendorHotline)},
            {"oemurl", branded ? oem.CompanyUrl() : ReadConfig(cfg::VendorWebAddress)},
            {"MD5Enable", md5 == "1" ? "true" : "false"}};
}

} // namespace core
