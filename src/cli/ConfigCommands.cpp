// imcfg commands of the configuration store: config, md5, branding, zlib.

#include "cli/Cli.h"
#include "core/app/SuiteCommon.h"
#include "core/config/ConfigStore.h"
#include "core/config/InstallFolder.h"
#include "core/config/ServerConfig.h"
#include "core/config/TKV_OEMMgr.h"
#include "core/config/ZlibStream.h"
#include "platform/AtomicFile.h"
#include "platform/Files.h"

namespace cli {
namespace {

int RunConfig(const CommandGroup& self, const Args& a) {
    if (a.empty())
        return Usage(self, false);
    const std::string& verb = a[0];
    // get takes FILE SECTION KEY, optionally followed by --default TEXT in exactly that place (six
    // words); without it the fallback passed is empty.
    if (verb == "get" && (a.size() == 4 || (a.size() == 6 && a[4] == "--default")))
        return Print(core::ReadConfigValue(a[1], a[2], a[3], a.size() == 6 ? a[5] : ""));
    // set takes FILE SECTION KEY VALUE and reports a failed write with the section and key.
    if (verb == "set" && a.size() == 5) {
        if (!core::WriteConfigValue(a[1], a[2], a[3], a[4]))
            return Fail("cannot write " + a[2] + "/" + a[3] + " of " + a[1]);
        return Print("ok");
    }
    if (verb == "merge" && a.size() == 2) {
        if (!core::MergeClientConfig(a[1]))
            return Fail("cannot merge " + a[1]);
        return Print("ok");
    }
    // Prints true or false, which suits scripts.
    if (verb == "upgrade-from-before-28" && a.size() == 1)
        return Print(core::IsUpgradeFromBefore28() ? "true" : "false");
    if (verb == "imserver-url" && a.size() == 1)
        return Print(core::ReadImServerUrl());
    // Any other verb or word count shows the usage on stderr with exit code 1.
    return Usage(self, false);
}

int RunBranding(const Args& a) {
    if (!a.empty())
        return Fail("branding takes no arguments");
    core::TKV_OEMMgr oem;
    // The fields are printed even when loading failed; the loaded= line before them tells which
    // case applies.
    bool loaded = oem.LoadBranding();
    Print(std::string("loaded=") + (loaded ? "true" : "false"));
    Print("FileName=" + oem.FileName());
    Print("Folder=" + oem.Folder());
    Print("ProductName=" + oem.ProductName());
    Print("EntName=" + oem.EntName());
    Print("EntRefName=" + oem.EntRefName());
    Print("CompanyURL=" + oem.CompanyUrl());
    Print("TelPhone=" + oem.TelPhone());
    Print("PIC_AboutLogo=" + oem.AboutLogoFile());
    Print("PIC_MainIcon=" + oem.MainIconFile());
    return Print("MainIconPath=" + oem.MainIconPath());
}

int RunZlib(const CommandGroup& self, const Args& a) {
    // Exactly a verb, an input and an output are required; anything else shows the usage.
    if (a.size() != 3 || (a[0] != "compress" && a[0] != "decompress"))
        return Usage(self, false);
    // The whole input file is read into memory before the conversion.
    auto input = platform::ReadFileBytes(a[1]);
    if (!input)
        return Fail("cannot read " + a[1]);
    std::string output;
    bool ok = a[0] == "compress" ? core::CompressConfigStream(*input, output)
                                 : core::DecompressConfigStream(*input, output);
    // Only a completed conversion is written, so a failed one leaves OUT as it was.
    if (!ok)
        return Fail(a[1] + " is not a complete zlib stream");
    if (!platform::WriteFileAtomic(a[2], output))
        return Fail("cannot write " + a[2]);
    return Print("ok");
}

} // namespace

void RegisterConfigCommands(std::vector<CommandGroup>& groups) {
    AddGroup(groups, "config",
             "  config get FILE SECTION KEY [--default TEXT]\n"
             "  config set FILE SECTION KEY VALUE\n"
             "  config merge PATH\n"
             "  config upgrade-from-before-28\n"
             "  config imserver-url\n",
             RunConfig);

    // md5 and branding are pushed directly because their handlers need only the words, not their
    // group.
    groups.push_back({"md5", "  md5 TEXT\n", [](const Args& a) {
                          if (a.size() != 1)
                              return Fail("usage: imcfg md5 TEXT");
                          return Print(core::MD5(a[0]));
                      }});
    groups.push_back({"branding", "  branding\n", RunBranding});

    // zlib goes through AddGroup so a wrong call can print both of its usage lines.
    AddGroup(groups, "zlib", "  zlib compress IN OUT\n  zlib decompress IN OUT\n", RunZlib);
}

} // namespace cli
