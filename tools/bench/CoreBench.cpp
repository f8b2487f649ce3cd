// Speed of the console's core hot paths, without a display or a database:
//   - the member picker's search ("Bopomofo") over a large enterprise, as typed letter by letter;
//   - reading and writing values of a suite configuration file of realistic size.
// Prints the time per operation and the peak resident memory. Run: build/tools/bench/bench_core [N]
// (N members, default 20000).

#include "core/config/ConfigStore.h"
#include "core/config/InstallFolder.h"
#include "core/org/TDataCollection.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MicrosecondsSince(Clock::time_point start, int operations) {
    auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
    return static_cast<double>(elapsed) / operations;
}

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Names of two or three characters from common family and given names, spread deterministically.
std::vector<std::string> MemberNames(int count) {
    const char* const family[] = {"张", "王", "李", "赵", "刘", "陈", "杨", "黄", "周", "吴",
                                  "徐", "孙", "马", "朱", "胡", "郭", "何", "林", "罗", "高"};
    const char* const given[] = {"伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋", "勇", "艳",
                                 "杰", "娟", "涛", "明", "超", "秀", "霞", "平", "刚", "桂", "英", "华"};
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(count));
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    for (int i = 0; i < count; ++i) {
        std::string name = family[next() % 20];
        name += given[next() % 24];
        if (next() % 2)
            name += given[next() % 24];
        names.push_back(name);
    }
    return names;
}

void BenchSearch(int members) {
    auto start = Clock::now();
    core::TDataCollection collection;
    std::vector<std::string> names = MemberNames(members);
    for (int i = 0; i < members; ++i) {
        std::string id = std::to_string(i);
        std::string jid = "u";
        jid += id;
        jid += "@example";
        collection.AddItem(id, names[static_cast<size_t>(i)], {id, names[static_cast<size_t>(i)], jid});
    }
    std::printf("picker fill: %d members in %.1f ms\n", members, MicrosecondsSince(start, 1) / 1000);

    // What an administrator types, one search per keystroke.
    const char* const typed[] = {"z", "zw", "zwm", "张", "张伟", "l", "lm", "李明", "x", "xy"};
    size_t matches = 0;
    const int rounds = 20;
    start = Clock::now();
    for (int r = 0; r < rounds; ++r)
        for (const char* text : typed)
            matches += collection.Search(core::kSearchBopomofo, text).size();
    int searches = rounds * static_cast<int>(std::size(typed));
    std::printf("picker search: %.1f us per keystroke (%zu matches in all)\n",
                MicrosecondsSince(start, searches), matches);
}

void BenchConfig() {
    namespace fs = std::filesystem;
    fs::path folder = fs::temp_directory_path() / ("imcfg-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    {
        // A ClientConfig.db of the size the suite's has: a dozen sections of twenty keys.
        std::ofstream file(folder / "ClientConfig.db", std::ios::binary);
        for (int s = 0; s < 12; ++s) {
            file << "[section" << s << "]\r\n";
            for (int k = 0; k < 20; ++k)
                file << "key" << k << "=value " << s << "." << k << "\r\n";
        }
        file << "[appservice]\r\nconfigserver_ip=192.0.2.10\r\nconfigserver_port=14131\r\n";
    }
    core::SetInstallFolder(folder.string() + "/");

    const int reads = 2000;
    auto start = Clock::now();
    size_t bytes = 0;
    for (int i = 0; i < reads; ++i)
        bytes += core::ReadConfigValue("ClientConfig.db", "appservice", "configserver_port").size();
    std::printf("config read: %.1f us per value (%zu bytes read back)\n", MicrosecondsSince(start, reads),
                bytes);

    const int writes = 200;
    start = Clock::now();
    for (int i = 0; i < writes; ++i)
        core::WriteConfigValue("ClientConfig.db", "section5", "key7", std::to_string(i));
    std::printf("config write: %.1f us per value (atomic replace)\n", MicrosecondsSince(start, writes));
    fs::remove_all(folder);
}

} // namespace

int main(int argc, char** argv) {
    int members = argc > 1 ? std::atoi(argv[1]) : 20000;
    if (members <= 0) {
        std::fprintf(stderr, "usage: bench_core [MEMBERS]\n");
        return 1;
    }
    BenchSearch(members);
    BenchConfig();
    std::printf("peak memory: %ld KB\n", PeakKilobytes());
    return 0;
}
