#pragma once
// The message-monitor files: the visibility flag and the IM server's recording settings.

namespace core {

class TMsgMonitorConfig {
public:
    // MsgMonitor.cfg [MsgMonitor] MsgMonitorVisible, unpacked through a temporary file beside it that is
    // always removed. A missing or unreadable file reads as false.
    static bool IsVisible();
};

// Writes ClientConfig.db [appservice] IsOpenMsgMonitor into both msg_monitor nodes of the IM server's
// config.xml. False when the file is missing or cannot be loaded or saved.
bool WriteMsgMonitorSwitch();

// Writes the database settings of DBConfig.db and the backup path into the IM server's msgmonitor.xml.
// False when the file is missing or cannot be loaded or saved.
bool WriteMsgMonitorDb();

} // namespace core
