// The main of every GoogleTest binary: GoogleTest's own, plus a watchdog. A test that hangs is turned
// into a failure with a report of where it hangs (its threads, its child processes, the test
// database's sessions), minutes before ctest's time-out would end the binary without a word.
//   IMCFG_TEST_HANG_SECONDS  how long one test may run (default 300; 0 turns the watchdog off)

#include "platform/Scripts.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>

namespace {

// /proc files such as cmdline separate their fields with NUL bytes. These become spaces and
// trailing newlines are trimmed, so each value prints on one line.
std::string ReadSmallFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    for (char& c : s)
        if (c == '\0')
            c = ' ';
    while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
        s.pop_back();
    return s;
}

void Print(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
}

// Parent pid of a process, from /proc/PID/stat (the field after the state, behind the name's ')').
pid_t ParentOf(pid_t pid) {
    // A process name may contain spaces or ')', so parsing starts after the last ')'. If the file
    // cannot be read, for example because the process has ended, the result is -1.
    std::string stat = ReadSmallFile("/proc/" + std::to_string(pid) + "/stat");
    size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream rest(stat.substr(close + 1));
    std::string state;
    long long parent = -1;
    rest >> state >> parent;
    return static_cast<pid_t>(parent);
}

void ReportThreads() {
    Print("-- threads of the test process (kernel wait channel, system call):");
    DIR* tasks = ::opendir("/proc/self/task");
    if (!tasks)
        return;
    while (dirent* e = ::readdir(tasks)) {
        // Skips "." and "..".
        if (e->d_name[0] == '.')
            continue;
        std::string task = std::string("/proc/self/task/") + e->d_name;
        Print("   " + std::string(e->d_name) + " " + ReadSmallFile(task + "/comm") + ": " +
              ReadSmallFile(task + "/wchan") + " / " + ReadSmallFile(task + "/syscall"));
    }
    ::closedir(tasks);
}

void ReportChildren() {
    Print("-- processes started by the test process:");
    const pid_t self = ::getpid();
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return;
    while (dirent* e = ::readdir(proc)) {
        char* end = nullptr;
        // Only entries with purely numeric names are processes.
        long pid = std::strtol(e->d_name, &end, 10);
        if (pid <= 0 || *end != '\0')
            continue;
        // A descendant: some ancestor is this process.
        bool ours = false;
        // Walks up the parent chain until it reaches pid 1 or gets a result of 1 or less. For
        // example, 4321 whose parent 4300 has this process as its parent counts as ours.
        for (pid_t p = ParentOf(static_cast<pid_t>(pid)); p > 1; p = ParentOf(p))
            if (p == self) {
                ours = true;
                break;
            }
        if (!ours)
            continue;
        std::string base = "/proc/" + std::to_string(pid);
        Print("   " + std::to_string(pid) + " [" + ReadSmallFile(base + "/wchan") + "] " +
              ReadSmallFile(base + "/cmdline"));
    }
    ::closedir(proc);
}

void ReportDatabase() {
    const char* port = std::getenv("IMCFG_TEST_DB_PORT");
    const char* password = std::getenv("IMCFG_TEST_DB_PASSWORD");
    if (!port || !password)
        return;
    const char* host = std::getenv("IMCFG_TEST_DB_HOST");
    const char* user = std::getenv("IMCFG_TEST_DB_USER");
    ::setenv("MYSQL_PWD", password, 1);
    // timeout bounds the query, so an unresponsive database cannot stall the report.
    auto out = platform::RunProgram({"timeout", "20", "mariadb", "--no-defaults", "--protocol=TCP", "-h",
                                     host ? host : "127.0.0.1", "-P", port, "-u", user ? user : "root", "-e",
                                     "SHOW FULL PROCESSLIST"});
    Print("-- sessions of the test database:");
    Print(out ? out->out : "(the client could not be run)");
}

void ReportStacks() {
    ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
    auto out = platform::RunProgram({"timeout", "60", "gdb", "-p", std::to_string(::getpid()), "-batch",
                                     "-nx", "-ex", "thread apply all bt"});
    Print("-- stacks:");
    Print(out ? out->out : "(gdb could not be run)");
}

class Watchdog : public ::testing::EmptyTestEventListener {
public:
    explicit Watchdog(int limitSeconds) : limit_(limitSeconds) {
        // The detached watcher thread runs for the rest of the process.
        std::thread([this] { Watch(); }).detach();
    }

    void OnTestStart(const ::testing::TestInfo& info) override {
        // name_, started_ and running_ are shared with the watcher thread, so they are only
        // touched under mutex_.
        std::lock_guard<std::mutex> lock(mutex_);
        name_ = std::string(info.test_suite_name()) + "." + info.name();
        started_ = std::chrono::steady_clock::now();
        running_ = true;
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        std::lock_guard<std::mutex> lock(mutex_);
        running_ = false;
    }

private:
    // Checks once a second, so with a limit of 300 a hang is reported between 300 and 301 seconds
    // after the test began. The name is copied under the lock, and the slow reports run without
    // holding it.
    void Watch() {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            std::string name;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // continue leaves the block, which releases the lock before the next sleep.
                if (!running_ || std::chrono::steady_clock::now() - started_ < std::chrono::seconds(limit_))
                    continue;
                name = name_;
            }
            Print("\n== " + name + " has run for more than " + std::to_string(limit_) +
                  " seconds: it is taken as hung.");
            ReportThreads();
            ReportChildren();
            ReportDatabase();
            ReportStacks();
            Print("== ending the test binary.");
            // abort ends the whole binary, so ctest records a failure instead of a silent
            // time-out.
            std::abort();
        }
    }

    const int limit_;
    std::mutex mutex_;
    std::string name_;
    std::chrono::steady_clock::time_point started_;
    bool running_ = false;
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    int limit = 300;
    if (const char* text = std::getenv("IMCFG_TEST_HANG_SECONDS"))
        limit = std::atoi(text);
    if (limit > 0)
        ::testing::UnitTest::GetInstance()->listeners().Append(new Watchdog(limit));
    return RUN_ALL_TESTS();
}
