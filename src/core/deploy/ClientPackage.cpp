/*
 * Builds a setup.ini with a single login server, taken from either the public address or the
 * configuration server, and writes it atomically into the installation folder. It then rewrites
 * the configured client ZIP package in memory with libzip so its setup.ini entry is added or
 * replaced. The rewritten package is written back atomically. AddToArchive works only on byte
 * strings; all file access stays in BuildClientSetupPackage.
 */
#include "core/deploy/ClientPackage.h"

#include "core/config/ConfigCatalogue.h"
#include "core/config/ConfigStore.h"
#include "core/config/IniDocument.h"
#include "core/config/InstallFolder.h"
#include "platform/AtomicFile.h"
#include "platform/Files.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <zip.h>

namespace core {
namespace {

constexpr const char* kPublicEntryName = "公网";
constexpr const char* kInternalEntryName = "内网";
// The public entry always uses this fixed port instead of a configured one.
constexpr const char* kPublicConfigServerPort = "5528";

// Allocates at least one byte, so a null result means only allocation failure, even for empty
// input. The caller hands the block to libzip with free-on-release.
void* OwnedCopy(const std::string& bytes) {
    void* copy = std::malloc(bytes.empty() ? 1 : bytes.size());
    if (copy && !bytes.empty())
        std::memcpy(copy, bytes.data(), bytes.size());
    return copy;
}

// Adds (or replaces) one entry of an archive held in memory; the new archive's bytes, or false.
bool AddToArchive(const std::string& archive, const std::string& entryName, const std::string& content,
                  std::string& result) {
    zip_error_t error;
    zip_error_init(&error);
    // libzip owns (and frees with free()) every buffer it is given: it replaces the archive's buffer
    // while writing the new archive into it.
    void* archiveCopy = OwnedCopy(archive);
    // An empty archive gives a zero-length buffer, which zip_open_from_source rejects, so the
    // result is false.
    zip_source_t* source =
        archiveCopy ? zip_source_buffer_create(archiveCopy, archive.size(), 1, &error) : nullptr;
    if (!source) {
        std::free(archiveCopy);
        zip_error_fini(&error);
        return false;
    }
    // On failure libzip has not taken the source, so it is freed here.
    zip_t* za = zip_open_from_source(source, 0, &error);
    zip_error_fini(&error);
    if (!za) {
        zip_source_free(source);
        return false;
    }
    // Without this extra reference, zip_close would free the source together with the archive, and
    // the rewritten bytes could not be read back.
    zip_source_keep(source); // the archive holds one reference; this one reads the result back
    void* contentCopy = OwnedCopy(content);
    zip_source_t* data = contentCopy ? zip_source_buffer(za, contentCopy, content.size(), 1) : nullptr;
    if (!data)
        std::free(contentCopy);
    bool added = data && zip_file_add(za, entryName.c_str(), data, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) >= 0;
    // A data source that zip_file_add rejected is not owned by the archive and must be freed here.
    if (data && !added)
        zip_source_free(data);
    // zip_close writes the new archive into the buffer source. On failure, zip_discard drops the
    // archive's reference and the extra one is released after it.
    if (!added || zip_close(za) != 0) {
        zip_discard(za);
        zip_source_free(source);
        return false;
    }
    // The source now holds the rewritten archive.
    bool copied = false;
    zip_stat_t st;
    // The size comes from stat, and a short read counts as failure.
    if (zip_source_stat(source, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && zip_source_open(source) == 0) {
        result.resize(st.size);
        zip_int64_t n = zip_source_read(source, result.data(), st.size);
        copied = n >= 0 && static_cast<zip_uint64_t>(n) == st.size;
        zip_source_close(source);
    }
    zip_source_free(source);
    return copied;
}

} // namespace

bool BuildClientSetupPackage(bool publicAddress) {
    try {
        std::string name = publicAddress ? kPublicEntryName : kInternalEntryName;
        std::string host = publicAddress ? ReadConfig(cfg::WLanIp) : ReadConfig(cfg::ConfigServerIp);
        std::string port =
            publicAddress ? std::string(kPublicConfigServerPort) : ReadConfig(cfg::ConfigServerPort);
        if (host.empty() || port.empty())
            return false;

        IniDocument setup;
        // Writes host count 1, active index 0, and the entry's name, host and port. Any rejected
        // value aborts before any file is written.
        for (const auto& [entry, value] :
             {std::pair{&cfg::SetupHostCount, std::string("1")},
              std::pair{&cfg::SetupActiveIndex, std::string("0")}, std::pair{&cfg::SetupEntryName, name},
              std::pair{&cfg::SetupEntryHost, host}, std::pair{&cfg::SetupEntryPort, port}})
            if (!setup.SetValue(entry->section, entry->key, value))
                return false;
        std::string setupBytes = setup.ToBytes();
        // setup.ini is written before the package is checked, so it stays updated even when a
        // later step returns false.
        if (!platform::WriteFileAtomic(InstallPath(cfg::kSetupIniFile), setupBytes))
            return false;

        std::string packageName = ReadConfig(cfg::ClientPackageName);
        if (packageName.empty())
            return false;
        std::string package = InstallPath(packageName);
        auto archive = platform::ReadFileBytes(package);
        // The package must both read successfully and exist. ZIP validity is checked only inside
        // AddToArchive.
        if (!archive || !platform::FileExists(package))
            return false;
        std::string rewritten;
        if (!AddToArchive(*archive, std::string(cfg::kSetupIniFile), setupBytes, rewritten))
            return false;
        return platform::WriteFileAtomic(package, rewritten);
    } catch (...) {
        return false;
    }
}

} // namespace core
