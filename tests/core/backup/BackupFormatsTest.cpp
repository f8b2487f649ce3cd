// The shared formats of backups: size texts, list files, histories, the archive and its CRC, the
// mapping of entries between folder trees.

#include "core/backup/ArchiveFile.h"
#include "core/backup/BackupHistory.h"
#include "core/backup/ListFile.h"
#include "core/backup/SizeText.h"
#include "core/backup/SuiteFolders.h"
#include "core/config/IniFile.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace testsupport;

// SizeText keeps plain bytes up to and including 1024 and moves to the next unit only above each
// 1024 boundary, so 1048576 is still 1024KB. It shows at most two decimals and drops trailing
// zeros: 1536/1024 = 1.5KB. GB is the last unit, so even UINT64_MAX stays in GB.
TEST(SizeText, UnitsBoundariesAndRounding) {
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "0B"},
        {1024, "1024B"},
        {1025, "1KB"},
        {1536, "1.5KB"},
        {1048576, "1024KB"},
        {1048577, "1MB"},
        {1073741824, "1024MB"},
        {1073741825, "1GB"},
        {13249974108ULL, "12.34GB"},
        // 1.125 KB, 1.375 KB and 1.125 MB: halves go to the even hundredth.
        {1152, "1.12KB"},
        {1408, "1.38KB"},
        {1179648, "1.12MB"},
        {1024ULL * 1024 * 1024 * 1024 * 5, "5120GB"},
        {UINT64_MAX, "17179869184GB"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(core::SizeText(bytes), text) << bytes;
}

// SaveListFile writes each line as GBK ending in CRLF. LoadListFile converts the lines back and
// also accepts bare LF.
TEST(ListFile, GbkLinesWithCrLfRoundTrip) {
    TempDir dir;
    std::string path = dir.path() + "BakLog/BakFileList.txt";
    std::filesystem::create_directories(dir.path() + "BakLog");
    std::vector<std::string> lines{"/srv/文件柜/a.txt", "数据库备份成功！", "移动文件失败：源/x   目标：/y"};
    ASSERT_TRUE(core::SaveListFile(path, lines));
    EXPECT_EQ(ReadFile(path),
              Gbk("/srv/文件柜/a.txt\r\n数据库备份成功！\r\n移动文件失败：源/x   目标：/y\r\n"));
    EXPECT_EQ(core::LoadListFile(path), lines);
    // ASCII lines ending in LF and in CRLF both load without the CR.
    WriteFile(path, "one\ntwo\r\n");
    EXPECT_EQ(core::LoadListFile(path), (std::vector<std::string>{"one", "two"}));
    // A missing file gives no result at all, which differs from an empty list.
    EXPECT_FALSE(core::LoadListFile(dir.path() + "missing.txt"));
}

// LoadHistoryLog fails on a missing file. Otherwise it reads the count under [config] and then
// sections 1 to count, and a key that is absent reads as empty.
TEST(History, RewritesCountAndRecordsAndKeepsSectionsBeyondTheCount) {
    TempDir dir;
    std::string path = dir.path() + "Log/backlog.txt";
    std::vector<core::TDataLog> records;
    EXPECT_FALSE(core::LoadHistoryLog(path, records));
    std::filesystem::create_directories(dir.path() + "Log");
    WriteFile(path,
              Gbk("[config]\r\ncount=3\r\n[1]\r\nbacktime=2026-01-01 08:00\r\nbacktype=A类: 只备份数据库\r\n"
                  "backsize=1.5KB\r\nbackdir=/b/IMBAK_1/\r\n[2]\r\nbacktime=x\r\n[3]\r\nbacktime=y\r\n"));
    ASSERT_TRUE(core::LoadHistoryLog(path, records));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].backtype, "A类: 只备份数据库");
    EXPECT_EQ(records[0].backdir, "/b/IMBAK_1/");
    EXPECT_EQ(records[1].backsize, "");

    // Saving two records rewrites the count and sections 1 and 2 only.
    records.resize(1);
    records.push_back({"2026-02-02 09:00", "C类: 备份数据库+文件", "2MB", "/b/IMBAK_2/"});
    ASSERT_TRUE(core::SaveHistoryLog(path, records));
    std::vector<core::TDataLog> again;
    ASSERT_TRUE(core::LoadHistoryLog(path, again));
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].backtype, "C类: 备份数据库+文件");
    // Section 3 is beyond the count and stays as it was.
    EXPECT_EQ(core::ReadIniValue(path, "3", "backtime"), "y");

    // A count that is not a positive number gives zero records, while the load itself still
    // succeeds.
    for (const char* count : {"abc", "-2", ""}) {
        WriteFile(path, std::string("[config]\r\ncount=") + count + "\r\n[1]\r\nbacktime=x\r\n");
        ASSERT_TRUE(core::LoadHistoryLog(path, again));
        EXPECT_TRUE(again.empty()) << count;
    }
}

// Saving creates the missing Log folder and writes a count of 1 and section 1.
TEST(History, SavingCreatesTheLogFolder) {
    TempDir dir;
    std::string path = dir.path() + "Log/restorelog.txt";
    ASSERT_TRUE(core::SaveHistoryLog(path, {{"t", "B类: 全部覆盖已有文件", "1B", "/d"}}));
    EXPECT_EQ(core::ReadIniValue(path, "config", "count"), "1");
    EXPECT_EQ(core::ReadIniValue(path, "1", "backtype"), "B类: 全部覆盖已有文件");
}

TEST(Archive, CompressesAsOneZlibStreamAndExtractsItBack) {
    TempDir dir;
    // A repeating text pattern with multibyte characters; the archive must give it back byte for
    // byte.
    std::string dump(300000, '\0');
    for (size_t i = 0; i < dump.size(); ++i)
        dump[i] = static_cast<char>("INSERT INTO t VALUES (1,'中文');\n"[i % 34]);
    WriteFile(dir.path() + "dump.sql", dump);
    ASSERT_TRUE(core::CompressFileToArchive(dir.path() + "dump.sql", dir.path() + "Database_bak.db"));
    std::string archive = ReadFile(dir.path() + "Database_bak.db");
    // zlib header of level 9, and what zlib's one-call inflate makes of it.
    ASSERT_GE(archive.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(archive[0]), 0x78);
    EXPECT_EQ(static_cast<unsigned char>(archive[1]), 0xDA);
    // Sized to the known original length, because uncompress needs the output capacity in advance
    // and fails if it is too small.
    std::string inflated(dump.size(), '\0');
    uLongf size = inflated.size();
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(inflated.data()), &size,
                         reinterpret_cast<const Bytef*>(archive.data()), archive.size()),
              Z_OK);
    EXPECT_EQ(inflated, dump);

    ASSERT_TRUE(core::ExtractArchiveToFile(dir.path() + "Database_bak.db", dir.path() + "back.sql"));
    EXPECT_EQ(ReadFile(dir.path() + "back.sql"), dump);
}

// A cut stream, non-zlib data and a missing file each fail, and out.sql must not exist afterwards,
// so no partial output is left.
TEST(Archive, ADamagedOrCutArchiveLeavesNoTarget) {
    TempDir dir;
    WriteFile(dir.path() + "dump.sql", std::string(100000, 'x'));
    ASSERT_TRUE(core::CompressFileToArchive(dir.path() + "dump.sql", dir.path() + "a.db"));
    std::string archive = ReadFile(dir.path() + "a.db");
    WriteFile(dir.path() + "cut.db", archive.substr(0, archive.size() - 6));
    WriteFile(dir.path() + "foreign.db", "not a zlib stream at all");
    for (const char* name : {"cut.db", "foreign.db", "missing.db"}) {
        EXPECT_FALSE(core::ExtractArchiveToFile(dir.path() + name, dir.path() + "out.sql")) << name;
        EXPECT_FALSE(std::filesystem::exists(dir.path() + "out.sql")) << name;
    }
    // Only the target appears; no temporary file stays beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 4);
}

// FileCrc32 gives zlib's CRC-32 as a signed 32-bit value, negative exactly when bit 31 is set. The
// loop tries up to 16 contents until both signs have been seen.
TEST(Archive, Crc32IsZlibsAndSignedWhenTheTopBitIsSet) {
    TempDir dir;
    int negatives = 0, positives = 0;
    for (int i = 0; i < 16 && (negatives == 0 || positives == 0); ++i) {
        std::string bytes = "content " + std::to_string(i);
        WriteFile(dir.path() + "f", bytes);
        uLong expected = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()),
                               static_cast<uInt>(bytes.size()));
        auto crc = core::FileCrc32(dir.path() + "f");
        ASSERT_TRUE(crc);
        EXPECT_EQ(static_cast<std::uint32_t>(*crc), expected);
        (*crc < 0 ? negatives : positives)++;
        EXPECT_EQ(*crc < 0, (expected & 0x80000000u) != 0);
    }
    EXPECT_GT(negatives, 0);
    EXPECT_FALSE(core::FileCrc32(dir.path() + "missing"));
}

// An entry maps only when it equals from or continues it after a slash. Its prefix is then
// replaced by to, compared without letter case. A sibling such as FileArkOld or an empty from
// never maps. A ".." path segment is refused, while ".." inside a name is kept.
TEST(SuiteFolders, EntriesMapOnlyFromInsideTheirFolder) {
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        {"/srv/FileArk/a/b.txt", "/srv/FileArk", "/bk/IMBAK_1/FileArk", "/bk/IMBAK_1/FileArk/a/b.txt"},
        {"/srv/FileArk", "/srv/FileArk", "/bk/FileArk", "/bk/FileArk"},
        {"/SRV/fileark/x", "/srv/FileArk", "/bk/FileArk", "/bk/FileArk/x"},
        {"/srv/FileArkOld/x", "/srv/FileArk", "/bk/FileArk", nullptr},
        {"/other/x", "/srv/FileArk", "/bk/FileArk", nullptr},
        {"/srv/x/srv/x", "/srv", "/bk", "/bk/x/srv/x"},
        {"/a/x", "", "/bk", nullptr},
        // A list file edited by hand cannot lead a copy out of its folder.
        {"/bk/IMBAK_1/FileArk/../../../etc/cron.d/x", "/bk/IMBAK_1/FileArk", "/srv/FileArk", nullptr},
        {"/srv/FileArk/a..b/c", "/srv/FileArk", "/bk/FileArk", "/bk/FileArk/a..b/c"},
    };
    for (const auto& [entry, from, to, expected] : cases) {
        auto mapped = core::MapEntry(entry, from, to);
        if (expected)
            EXPECT_EQ(mapped, std::string(expected)) << entry;
        else
            EXPECT_FALSE(mapped) << entry;
    }
}

// The entries are the full paths of the folders and files below top, without top itself, and each
// folder comes before its contents.
TEST(SuiteFolders, ListingIsDepthFirstWithEachFolderBeforeItsContents) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() + "top/sub/deeper");
    WriteFile(dir.path() + "top/sub/deeper/f", "1");
    WriteFile(dir.path() + "top/g", "22");
    std::vector<std::string> entries;
    core::ListFolderRecursive(dir.path() + "top", entries);
    ASSERT_EQ(entries.size(), 4u);
    auto at = [&](const std::string& name) {
        return std::find(entries.begin(), entries.end(), dir.path() + name) - entries.begin();
    };
    EXPECT_LT(at("top/sub"), at("top/sub/deeper"));
    EXPECT_EQ(at("top/sub/deeper") + 1, at("top/sub/deeper/f"));
    EXPECT_LT(at("top/g"), 4);
    std::vector<std::string> none;
    // A missing folder adds nothing to the list.
    core::ListFolderRecursive(dir.path() + "missing", none);
    EXPECT_TRUE(none.empty());
}

TEST(SuiteFolders, FilesOfFourGibibytesAndMoreCountInFull) {
    TempDir dir;
    std::string path = dir.path() + "big.bin";
    { std::ofstream out(path, std::ios::binary); }
    // The size passes 4 GiB, so any 32-bit truncation would show; a folder counts as 0.
    std::filesystem::resize_file(path, (std::uint64_t(4) << 30) + 7); // sparse: no disk space used
    EXPECT_EQ(core::RegularFileSize(path), (std::uint64_t(4) << 30) + 7);
    EXPECT_EQ(core::RegularFileSize(dir.path()), 0u);
}
