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
    // Other programs write meanwhile: both readings agree to within what they may have written.
    const uint64_t slack = 1ull << 30;
    EXPECT_LT(*later > *free ? *later - *free : *free - *later, slack);
    EXPECT_LE(*free, static_cast<uint64_t>(st.f_blocks) * st.f_frsize);
}

TEST(Disk, NoPathNoAnswer) {
    EXPECT_FALSE(platform::FreeDiskSpace(""));
}
