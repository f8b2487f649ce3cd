/*
 * Tests the install-folder helpers. Setting the folder makes it end in a slash. Backslashed
 * relative paths become forward-slashed. Install paths are resolved against the folder and match
 * existing files and folders whatever their letter case.
 */
#include "core/config/InstallFolder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace core;

TEST(InstallFolder, AlwaysEndsWithASeparator) {
    testsupport::TempDir dir;
    SetInstallFolder(dir.path() + "NimbraAppServer");
    EXPECT_EQ(InstallFolder(), dir.path() + "NimbraAppServer/");
    // A path that already ends in a separator is kept as given, so no doubled slash appears.
    SetInstallFolder(dir.path());
    EXPECT_EQ(InstallFolder(), dir.path());
}

TEST(InstallFolder, NativePathTurnsBackslashesIntoSlashes) {
    EXPECT_EQ(NativePath("xampp\\htdocs\\xms\\www\\conf\\"), "xampp/htdocs/xms/www/conf/");
    EXPECT_EQ(NativePath("plain.db"), "plain.db");
}

TEST(InstallFolder, InstallPathFindsFilesAndFoldersInAnotherLetterCase) {
    testsupport::TempDir dir;
    SetInstallFolder(dir.path());
    testsupport::WriteFile(dir.path() + "Xampp/MySQL/my.ini", "[client]\r\nport=3310\r\n");
    EXPECT_EQ(InstallPath("xampp\\mysql\\MY.INI"), dir.path() + "Xampp/MySQL/my.ini");
    // The existing folders keep their on-disk spelling even for a file that does not exist yet;
    // where nothing matches, the requested spelling is used.
    EXPECT_EQ(InstallPath("xampp/mysql/new.ini"), dir.path() + "Xampp/MySQL/new.ini");
    EXPECT_EQ(InstallPath("none/at/all.db"), dir.path() + "none/at/all.db");
}
