/*
 * Implements the test helpers. TempDir makes a unique folder with mkdtemp and deletes its whole
 * tree when destroyed. SampleInstall copies the source tree's sample-install into such a folder
 * and points the process's installation folder at the copy. RunImcfg forks and execs the CLI
 * binary compiled in as IMCFG_CLI, sends its output to files in a private TempDir, waits for it,
 * and reads the files back.
 */
#include "support/TestSupport.h"

#include "core/config/InstallFolder.h"
#include "platform/TextCodec.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testsupport {

TempDir::TempDir() {
    // mkdtemp replaces the trailing XXXXXX in place, so the template must end in exactly those six
    // characters and sit in a writable buffer, which tmpl.data() provides.
    std::string tmpl = (fs::temp_directory_path() / "imcfg-test-XXXXXX").string();
    if (!::mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp failed");
    // The trailing '/' lets callers append file names directly, as in io.path() + "out".
    path_ = tmpl + "/";
}

TempDir::~TempDir() {
    // The error_code overload keeps remove_all from throwing out of a destructor, so a failed
    // removal is silently ignored.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

SampleInstall::SampleInstall() {
    // dir_ already exists because mkdtemp created it, so the recursive copy fills it with the
    // contents of sample-install.
    fs::copy(SourcePath("sample-install"), dir_.path(), fs::copy_options::recursive);
    appServer_ = dir_.path() + "NimbraAppServer/";
    core::SetInstallFolder(appServer_);
}

SampleInstall::~SampleInstall() {
    // The destructor body runs before dir_ is destroyed, so the installation folder is left
    // pointing at a path under a folder that is removed immediately afterwards.
    core::SetInstallFolder(dir_.path() + "gone/");
}

std::string SourcePath(const std::string& relative) {
    return std::string(IMCFG_SOURCE_DIR) + "/" + relative;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    // If the file cannot be opened, nothing is inserted and the result is "".
    return s.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // The check after the write turns a failed open or a failed write into an exception.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::string Gbk(const std::string& utf8) {
    return platform::Utf8ToGbk(utf8);
}

namespace {

CommandResult Run(const std::vector<std::string>& args, const std::string* input) {
    // Output goes to files so that a large output on both streams cannot block the child.
    TempDir io;
    std::string outPath = io.path() + "out";
    std::string errPath = io.path() + "err";
    std::string inPath = io.path() + "in";
    if (input)
        WriteFile(inPath, *input);
    pid_t pid = ::fork();
    // The child redirects its standard streams and replaces itself with imcfg. Any failure on the
    // way exits with 127, and the parent reports that as the exit code.
    if (pid == 0) {
        if (input && !std::freopen(inPath.c_str(), "r", stdin))
            ::_exit(127);
        std::FILE* out = std::freopen(outPath.c_str(), "w", stdout);
        std::FILE* err = std::freopen(errPath.c_str(), "w", stderr);
        if (!out || !err)
            ::_exit(127);
        // execv needs mutable char* pointers, so the program path and the arguments are copied
        // into local strings that stay alive until execv.
        std::vector<char*> argv;
        std::string program = IMCFG_CLI;
        argv.push_back(program.data());
        std::vector<std::string> copy = args;
        for (auto& a : copy)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    CommandResult result;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal reports -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The files are read only after waitpid, so they hold the child's complete output. The io
    // folder is removed on return.
    result.out = ReadFile(outPath);
    result.err = ReadFile(errPath);
    return result;
}

} // namespace

CommandResult RunImcfg(const std::vector<std::string>& args) {
    return Run(args, nullptr);
}

CommandResult RunImcfg(const std::vector<std::string>& args, const std::string& input) {
    return Run(args, &input);
}

} // namespace testsupport
