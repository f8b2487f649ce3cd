#include "platform/Disk.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sys/statvfs.h>

TEST(Disk, FreeSpaceIsThatOfTheFileSystemHoldingThePath) {
    testsupport::TempDir dir;
    struct statvfs st {};
    ASSERT_EQ(::statvfs(dir.path().c_str(), &st), 0);
    auto free = platform::FreeDiskSpace(dir.path());
    ASSERT_TRUE(free);
    EXPECT_GT(*free, 0u);
    // A folder that does not exist yet is measured on the nearest existing folder above it.
    auto later = platform::FreeDiskSpace(dir.path() + "backup/IMBAK_20260101000000/");
    ASSERT_TRUE(later);
    uint64_t blockSize = st.f_frsize;
    // Other programs write meanwhile: both readings agree to within a few megabytes.
    EXPECT_LT(*later > *free ? *later - *free : *free - *later, 4096 * blockSize);
}

TEST(Disk, NoPathNoAnswer) {
    EXPECT_FALSE(platform::FreeDiskSpace(""));
}
