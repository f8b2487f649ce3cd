#pragma once
// Test helpers: temporary folders, copies of the sample installation, running imcfg.

#include <string>
#include <vector>

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with everything in it at destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // With a trailing '/'.
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A copy of sample-install/ in a temporary folder; the installation folder of the process is pointed
// at its NimbraAppServer/ for the lifetime of the object.
class SampleInstall {
public:
    SampleInstall();
    ~SampleInstall();
    // The copy's NimbraAppServer/ folder, with a trailing '/'.
    const std::string& appServer() const { return appServer_; }
    // The copy's root (holding NimbraAppServer/ and NimbraIMServer/).
    const std::string& root() const { return dir_.path(); }

private:
    TempDir dir_;
    std::string appServer_;
};

std::string SourcePath(const std::string& relative); // below the project's source folder
std::string ReadFile(const std::string& path);       // "" when missing
void WriteFile(const std::string& path, const std::string& bytes);

// GBK bytes of a UTF-8 literal, for fixtures written like the suite's own files.
std::string Gbk(const std::string& utf8);

struct CommandResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};
// Runs imcfg with the arguments (no shell involved) and collects its output.
CommandResult RunImcfg(const std::vector<std::string>& args);
// The same with the given bytes as its standard input.
CommandResult RunImcfg(const std::vector<std::string>& args, const std::string& input);

} // namespace testsupport
