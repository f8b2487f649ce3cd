/*
 * Collects the fixed names and messages of the backup and restore code. These are the folder and
 * list file names, the log paths, the type names, list lines, activity log suffixes, status lines
 * and box texts. Size lines take their %s values in order, and multi-line texts break with \r\n.
 */
#pragma once
// The texts of the backup and restore managers and their pages, and the names of the backup formats.

namespace core::backup_texts {

// Backup folder layout.
inline constexpr const char* kFolderPrefix = "IMBAK_";
// DescriptorPath appends this name to the folder with a trailing slash; ReadDescriptorText looks
// its keys up in the section named below.
inline constexpr const char* kDescriptorFile = "BakConf.ini";
inline constexpr const char* kDescriptorSection = "BakConf";
// Backup and restore each have a file list, a done list (what CopyEntries records and ResumeIndex
// reads back) and a failed list (what SaveLists writes).
inline constexpr const char* kBackupListFolder = "BakLog";
inline constexpr const char* kBackupFileList = "BakFileList.txt";
inline constexpr const char* kBackupDoneList = "BakHadDoneList.txt";
inline constexpr const char* kBackupFailedList = "BakFailedList.txt";
inline constexpr const char* kRestoreListFolder = "ResLog";
inline constexpr const char* kRestoreFileList = "ResFileList.txt";
inline constexpr const char* kRestoreDoneList = "ResHadDoneList.txt";
inline constexpr const char* kRestoreFailedList = "ResFailedList.txt";
inline constexpr const char* kDatabaseArchive = "Database_bak.db";
inline constexpr const char* kTempArchivePrefix = "tmp_";
inline constexpr const char* kFileArkCopy = "FileArk";
inline constexpr const char* kBackupHistoryLog = "Log/backlog.txt";
inline constexpr const char* kRestoreHistoryLog = "Log/restorelog.txt";
// AppendActivityLine resolves this path with InstallPath and creates the Log folder when it is
// missing.
inline constexpr const char* kActivityLog = "Log/log.txt";

// Backup types and copy types as the histories name them.
inline constexpr const char* kTypeA = "A类: 只备份数据库";
inline constexpr const char* kTypeB = "B类: 只备份文件";
inline constexpr const char* kTypeC = "C类: 备份数据库+文件";
inline constexpr const char* kCopyA = "A类: 不覆盖已有文件";
inline constexpr const char* kCopyB = "B类: 全部覆盖已有文件";

// List file lines.
inline constexpr const char* kDatabaseBackedUp = "数据库备份成功！";
inline constexpr const char* kFilesBackedUp = "文件备份成功！";
inline constexpr const char* kFilesRestored = "文件还原成功！";
// AddFailure joins prefix, source, kCopyFailedTarget and target: source "a.txt" and target
// "B/a.txt" give the prefix, then "a.txt", the spacer text, and "B/a.txt".
inline constexpr const char* kCopyFailedPrefix = "移动文件失败：源";
inline constexpr const char* kCopyFailedTarget = "   目标：";
inline constexpr const char* kDatabaseBackupFailedLine = "数据库备份失败！";
// A hint of the kind that SaveLists appends as the failed list's last line.
inline constexpr const char* kBackupFailedHint = "以上备份失败的文件，可以尝试手动拷贝到相应的备份目录。";
inline constexpr const char* kRestoreFailedHint = "以上还原失败的文件，可以尝试手动拷贝到相应的还原目录。";

// Activity log.
inline constexpr const char* kBackupDoneA = "  A.数据库备份 完毕";
inline constexpr const char* kBackupDoneB = "  B.文件备份 完毕";
inline constexpr const char* kBackupDoneC = "  C.数据库+文件备份 完毕";
inline constexpr const char* kRestoreDoneA = "  A.数据库还原 完毕";
inline constexpr const char* kRestoreDoneB = "  B.文件还原 完毕";
inline constexpr const char* kRestoreDoneC = "  C.数据库+文件还原 完毕";

// Status and size texts.
inline constexpr const char* kCalculating = "正在计算，请耐心等待。。。";
// Three %s, for the database, file and total sizes, filled in that order.
inline constexpr const char* kBackupSizeLine = "数据库：%s      文件：%s      合计：%s";
// The restore lines also show, in brackets, the free space available for the restore.
inline constexpr const char* kRestoreSizeLine = "数据库：%s   文件：%s (可用还原空间：%s)   合计：%s";
inline constexpr const char* kRestoreSizeLineOther = "数据库：%s   其它文件：%s (可用还原空间：%s)";
inline constexpr const char* kRestoreSizeLineCabinet = "文件柜文件：%s (可用还原空间：%s)";
// CopyEntries shows this text followed by the entry being copied.
inline constexpr const char* kCopying = "正在复制：";
inline constexpr const char* kBackingUpFiles = "正在备份文件，请稍候......";
inline constexpr const char* kFilesBackupDone = "文件备份完毕......";
inline constexpr const char* kBackingUpDatabase = "正在备份数据库，请稍候......";
inline constexpr const char* kDatabaseBackupDone = "数据库备份完毕！";
inline constexpr const char* kDatabaseBackupFailed = "数据库备份失败！请检查数据库服务器配置是否正确。";
inline constexpr const char* kFullBackupDone = "数据库+文件备份完毕......";
inline constexpr const char* kRestoringFiles = "正在还原文件，请稍候......";
inline constexpr const char* kFilesRestoreDone = "文件还原完毕......";
inline constexpr const char* kCheckingArchive = "正在检测数据库文件......";
inline constexpr const char* kRestoringDatabase = "正在还原数据库，需1分钟左右，请稍候......";
inline constexpr const char* kDatabaseRestoreFailed = "数据库还原失败！请检查数据库服务器配置是否正确。";
inline constexpr const char* kDatabaseRestoreDone = "数据库还原完毕！";
inline constexpr const char* kFullRestoreDone = "数据库+文件还原完毕......";
inline constexpr const char* kStoppingServices = "正在停止服务......";
inline constexpr const char* kRestartingServices = "正在重启服务......";

// Boxes of the managers.
inline constexpr const char* kNoDatabaseForSize = "连接数据库错误，无法计算数据库占用空间大小";
inline constexpr const char* kSaveConfigFailed = "保存配置失败！";
inline constexpr const char* kBackupScriptFailed = "修改备份脚本失败！";
inline constexpr const char* kNoDatabaseForBackup = "连接数据库错误，无法备份！";
inline constexpr const char* kFullBackupAbandoned =
    "数据库备份失败，系统已放弃备份！请检查数据库配置是否正确。";
inline constexpr const char* kNoBackupFolder = "找不到备份目录，备份失败！";
inline constexpr const char* kNoBackupDescriptor = "找不到描述文件，备份失败！";
inline constexpr const char* kNotLastBackup = "此备份目录不是上次的目录，备份失败！";
inline constexpr const char* kNoBackupList = "找不到旧的备份列表，备份失败！";
inline constexpr const char* kDamagedBackup = "备份文件已被破坏，无法识别！";
inline constexpr const char* kNoSpaceSameDisk = "文件所在磁盘分区没有足够的还原空间！执行还原可能会失败！";
inline constexpr const char* kNoSpaceCabinet = "文件柜所在磁盘分区没有足够的还原空间！执行还原可能会失败！";
inline constexpr const char* kNoSpaceOther = "其它文件所在磁盘分区没有足够的还原空间！执行还原可能会失败！";
inline constexpr const char* kNoArchive = "找不到脚本文件！";
inline constexpr const char* kArchiveUnpackFailed = "脚本文件解压失败！";
inline constexpr const char* kRestoreScriptFailed = "修改还原脚本失败！";
inline constexpr const char* kFullRestoreAbandoned =
    "数据库还原失败，系统已放弃还原！请检查数据库配置是否正确。";
inline constexpr const char* kNoRestoreDescriptor = "找不到描述文件，还原失败！";
inline constexpr const char* kNotLastRestore = "此还原目录不是上次的目录，还原失败！";
inline constexpr const char* kNoRestoreList = "找不到旧的还原列表文件，还原失败！";

} // namespace core::backup_texts
