#pragma once
// The statement executor's base: the error log KVDebug.log and the operations an executor offers.

#include <mutex>
#include <string>

namespace core {

// Name of the error log in the installation folder.
inline constexpr const char* kDebugLogFile = "KVDebug.log";

class TBaseSqlExecute {
public:
    explicit TBaseSqlExecute(std::string logFileName) : logFileName_(std::move(logFileName)) {}
    virtual ~TBaseSqlExecute() = default;
    TBaseSqlExecute(const TBaseSqlExecute&) = delete;
    TBaseSqlExecute& operator=(const TBaseSqlExecute&) = delete;

    // Appends the line "yyyy-MM-dd HH:mm:ss | text" (local time, GBK, CR LF) to the log, creating the
    // file when needed. Does nothing without a log file name; errors while logging are swallowed.
    virtual void WriteLog(const std::string& text);
    // Runs a statement that returns rows and leaves the result open for a reader.
    virtual bool Query(const std::string& sql) = 0;
    // Runs a statement that returns no rows.
    virtual bool ExecSql(const std::string& sql) = 0;

    const std::string& LogFileName() const { return logFileName_; }

private:
    std::string logFileName_;
    std::mutex logLock_;
};

} // namespace core
