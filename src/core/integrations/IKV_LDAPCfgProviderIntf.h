#pragma once
// The interface that the LDAP provider plug-in (LDAP/libLDAPCfgProvider.so) hands out through CreateIntf.
// Shared by the console and the plug-in: plain C++ without dependencies. The order of the virtual
// operations is the interface's slot order and must never change.

#include <cstddef>

namespace ldapprovider {

// {2CDD5336-6D17-470C-BA50-32ECBF18AF61}
struct InterfaceId {
    unsigned int data1;
    unsigned short data2;
    unsigned short data3;
    unsigned char data4[8];
};
inline constexpr InterfaceId kProviderIntfId{
    0x2CDD5336, 0x6D17, 0x470C, {0xBA, 0x50, 0x32, 0xEC, 0xBF, 0x18, 0xAF, 0x61}};

// Result codes of QueryInterface.
inline constexpr long kOk = 0;
inline constexpr long kNoInterface = 0x80004002L;

// The automatic synchronisation's schedule: the hour of the day (0-23) and the period ("Day").
struct Schedule {
    int hour = 0;
    char period[16] = {};
};

// Called once when a synchronisation ends, possibly from the provider's own thread.
using SyncCallback = void (*)(void* context, bool success);

class IKV_LDAPCfgProviderIntf {
public:
    // The three basic slots of a reference-counted interface.
    virtual long QueryInterface(const InterfaceId& id, void** out) = 0;
    virtual unsigned long AddRef() = 0;
    virtual unsigned long Release() = 0;

    // Slot 1: starts a synchronisation on behalf of the signed-in super administrator (login name).
    virtual void StartSync(const char* adminAccount) = 0;
    // Slot 2: true while a synchronisation of this instance runs.
    virtual bool IsSyncRunning() = 0;
    // Slot 3: the completion callback with its context (replaces an earlier one).
    virtual void SetSyncCallback(SyncCallback callback, void* context) = 0;
    // Slot 4: the automatic-synchronisation switch.
    virtual bool GetAutoSync() = 0;
    // Slot 5.
    virtual void SetAutoSync(bool on) = 0;
    // Slot 6: the schedule of the automatic synchronisation.
    virtual void SetSchedule(const Schedule& schedule) = 0;
    // Slot 7.
    virtual void GetSchedule(Schedule& schedule) = 0;
    // Slot 8: binds to the directory with the saved settings; true on success. The reason of a failure
    // goes to `message` (UTF-8, zero-terminated, cut to `size`).
    virtual bool TestConnection(char* message, std::size_t size) = 0;
    // Slot 9: the outcome of the last synchronisation of this instance: the text (UTF-8) and the counts
    // of departments and users written.
    virtual void GetLastSyncReport(char* message, std::size_t size, int& departments, int& users) = 0;
    // Slot 10: blocks until the running synchronisation of this instance (if any) has ended.
    virtual void WaitForSync() = 0;

protected:
    ~IKV_LDAPCfgProviderIntf() = default;
};

// The plug-in's one export. True with an interface holding one reference, or false.
using CreateIntfFunction = bool (*)(IKV_LDAPCfgProviderIntf** out);
inline constexpr const char* kCreateIntfSymbol = "CreateIntf";

} // namespace ldapprovider
