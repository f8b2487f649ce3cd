#include "core/db/TBaseSqlExecute.h"

#include "platform/TextCodec.h"

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace core {

void TBaseSqlExecute::WriteLog(const std::string& text) {
    if (logFileName_.empty())
        return;
    try {
        std::lock_guard guard(logLock_);
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
        // One write of the whole line in append mode: lines of several writers never mix.
        std::string line = platform::Utf8ToGbk(std::string(stamp) + " | " + text) + "\r\n";
        int fd = ::open(logFileName_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            return;
        ssize_t written = ::write(fd, line.data(), line.size());
        (void)written;
        ::close(fd);
    } catch (...) {
        // Logging never disturbs the statement that failed.
    }
}

} // namespace core
