/*
 * Holds fixed display strings and layout numbers for the log page and the two windows, some of
 * which the controllers fill in before showing them. Placeholders are %d or %s and are filled in
 * order, and multi-line texts break with \r\n.
 */
#pragma once
// The texts of the backup and restore log page and of the backup and restore windows.

namespace core::backup_page_texts {

// The log page "数据备份/还原".
inline constexpr const char* kPageHeader = "在此你可以进行数据的备份还原操作和操作日志的查看。";
inline constexpr const char* kBackupTab = "备份日志";
inline constexpr const char* kRestoreTab = "还原日志";
// Three headers per list, matched by index with kColumnWidths.
inline constexpr const char* kBackupColumns[3] = {"备份时间", "数据类型", "数据大小"};
inline constexpr const char* kRestoreColumns[3] = {"还原时间", "还原方式", "还原大小"};
inline constexpr int kColumnWidths[3] = {150, 200, 150};
// BackupLogPage::Reload puts the backup count into the first %d and the restore count into the
// second.
inline constexpr const char* kCountLine = "当前备份日志: %d个, 还原日志%d个";
inline constexpr const char* kBackupButton = "一键备份数据";
inline constexpr const char* kRestoreButton = "快速还原数据";

// Both windows.
inline constexpr const char* kSizeHint = "请先执行计算，这过程将花费一定的时间，需耐心等待。";
inline constexpr const char* kCalculateButton = "开始计算";
inline constexpr const char* kBrowseButton = "浏览";
inline constexpr const char* kProgressLabel = "进度:";
inline constexpr const char* kBadPath = "请选择正确的路径！";
inline constexpr const char* kBusy = "您正在执行任务，不允许退出！";
inline constexpr unsigned kSizeColour = 0xB5B500; // blue, green, red

// The backup window "数据备份".
inline constexpr const char* kBackupTitle = "数据备份";
inline constexpr const char* kBackupNotice = "注意：建议在下班后进行备份，以免影响正常工作。";
inline constexpr const char* kBackupStep1 = "1、计算备份文件占用空间大小：";
inline constexpr const char* kBackupStep2 = "2、请选择备份方式：";
// Indexes 0, 1 and 2 match the view's type values, whose sizes Execute checks as database, files
// and total.
inline constexpr const char* kBackupChoices[3] = {"  A. 只备份数据库（占用空间小，用时短）",
                                                  "  B. 只备份文件（占用空间大，用时长）",
                                                  "  C. 备份数据库+文件（占用空间很大，用时很长）"};
inline constexpr const char* kBackupStep3 = "3、请选择备份文件存放的路径：";
inline constexpr const char* kStartBackupButton = "执行备份";
// ChooseType shows this for A or B; a Yes answer switches the choice to C.
inline constexpr const char* kFullBackupAdvice =
    "警告：\r\n      "
    "由于数据库和文件密切关联，且随时有更新，为了避免还原后可能\r\n会造成数据库、文件柜等数据不一致，"
    "我们强烈建议您选择完整备份\r\n\r\n您是否选择完整备份？";
// FreeSpaceLine fills the %s with SizeText of the free bytes; the trailing spaces belong to the
// text.
inline constexpr const char* kFreeSpaceLine = "当前磁盘分区可用空间为 %s    ";
inline constexpr const char* kCalculateFirstBackup = "请先计算备份文件占用空间大小，然后再执行备份！";
// Matches Execute's rule that free space must be at least 1.1 times the chosen size.
inline constexpr const char* kNoSpaceForBackup =
    "您选择的磁盘分区剩余空间小于备份文件占用空间的1.1倍，\r\n为确保有足够空间备份，请另选其它磁盘分区！";
// The missing-folder text that OnShow passes when it continues an unfinished backup.
inline constexpr const char* kNoBackupToContinue = "找不到备份目录，无法继续备份";

// The restore window "数据还原".
inline constexpr const char* kRestoreTitle = "数据还原";
inline constexpr const char* kRestoreNotice =
    "注意：还原时系统将停止服务器，建议在下班后进行还原，以免影响正常工作。";
inline constexpr const char* kRestoreExplanation[3] = {
    "说明：", "    文件可能随时有更新。如果选择A方式（不覆盖已有文件），则还原时不会覆盖目录中相同名字的",
    "    文件；如果选择B方式（全部覆盖已有文件），则还原时会覆盖目录中相同名字的文件。"};
inline constexpr const char* kRestoreStep1 = "1、请选择文件拷贝方式：";
// The two copy modes offered for restore: A leaves existing files as they are, and B overwrites
// them.
inline constexpr const char* kCopyChoices[2] = {"  A、不覆盖已有文件", "  B、全部覆盖已有文件"};
inline constexpr const char* kRestoreStep2 =
    "2、请选择要还原的数据存放的路径(例如 E:\\Backup\\NimbraBAK_20120213094944)： ";
inline constexpr const char* kRestoreStep3 = "3、计算还原文件占用空间大小：";
inline constexpr const char* kStartRestoreButton = "执行还原";
inline constexpr const char* kNoDescriptorInFolder = "你所选的目录下找不到的备份描述文件！";
inline constexpr const char* kCalculateFirstRestore = "请先计算还原文件占用空间大小，然后再执行还原！";
inline constexpr const char* kDatabaseOnlyWarning =
    "警告：\r\n       您备份时只备份了数据库，执行还原后，客户端将有可能出现以下问题：\r\n"
    "数据库还原到备份时的状态，而个人文件柜，企业文件柜，会议室文件柜，头\r\n"
    "像，小秘书，通知公告等没有还原到备份时的状态；导致出现了数据不一致、\r\n"
    "某些文件无法下载、点击无响应等后果。(请参考备份说明)\r\n\r\n"
    "我们强烈要求您选择完整的备份来还原。如果您执意继续执行还原，后果自负。\r\n您是否继续执行还原？";
inline constexpr const char* kFilesOnlyWarning =
    "警告：\r\n       您备份时只备份了文件，执行还原后，客户端将有可能出现以下问题：\r\n"
    "数据库没有还原到备份时的状态，而个人文件柜，企业文件柜，会议室文件\r\n"
    "柜，头像，小秘书，通知公告等还原到备份时的状态；导致出现了数据不一\r\n"
    "致、某些文件无法下载、点击无响应等后果。(请参考备份说明)\r\n\r\n"
    "我们强烈要求您选择完整的备份来还原。如果您执意继续执行还原，后果自负。\r\n您是否继续执行还原？";
inline constexpr const char* kNoRestoreToContinue = "找不到还原目录，无法继续还原";

// The animated picture shown while a window works, below the installation folder.
inline constexpr const char* kBusyPicture = "image/Connecting.gif";

} // namespace core::backup_page_texts
