/*
 * Streams files through zlib in fixed-size blocks. Compression and extraction read the source
 * through an InputFile and write into a PendingFile, a temporary file beside the destination. That
 * file replaces the destination by rename only after a complete write that was flushed and synced;
 * on any failed step the destination is not replaced and the temporary file is removed. The CRC
 * reads its file in 64 KiB blocks.
 */
#include "core/backup/ArchiveFile.h"

#include "core/config/ZlibStream.h"
#include "platform/Files.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace core {
namespace {

// A temporary file beside `target` that becomes `target` on Commit and is removed otherwise.
class PendingFile {
public:
    explicit PendingFile(const std::string& target) : target_(target) {
        std::string folder = platform::ParentDirectory(target);
        // mkstemp replaces the trailing six X characters in place, so tmp_ must be a writable
        // buffer that ends in them.
        tmp_ = (folder.empty() ? std::string() : folder) + ".imcfg-archive-XXXXXX";
        int fd = ::mkstemp(tmp_.data());
        if (fd >= 0) {
            ::fchmod(fd, 0644);
            file_ = ::fdopen(fd, "wb");
            // When fdopen fails the descriptor is closed here and file_ stays null. The empty
            // temporary file is then removed by the destructor.
            if (!file_)
                ::close(fd);
        }
    }
    ~PendingFile() {
        if (file_)
            std::fclose(file_);
        if (!committed_)
            ::unlink(tmp_.c_str());
    }
    FILE* File() const { return file_; }
    bool Commit() {
        if (!file_)
            return false;
        // The stdio buffers are flushed and synced to disk before the close. fclose still runs
        // after a failed sync, and the rename happens only when all three succeeded.
        bool ok = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
        ok = std::fclose(file_) == 0 && ok;
        // Cleared so the destructor does not close the stream a second time.
        file_ = nullptr;
        // Any failure leaves committed_ false, so the destructor unlinks the temporary file.
        committed_ = ok && ::rename(tmp_.c_str(), target_.c_str()) == 0;
        return committed_;
    }

private:
    std::string target_;
    std::string tmp_;
    FILE* file_ = nullptr;
    bool committed_ = false;
};

struct InputFile {
    explicit InputFile(const std::string& path) : file(std::fopen(path.c_str(), "rb")) {}
    ~InputFile() {
        if (file)
            std::fclose(file);
    }
    FILE* file;
};

} // namespace

bool CompressFileToArchive(const std::string& source, const std::string& archive) {
    InputFile in(source);
    if (!in.file)
        return false;
    PendingFile out(archive);
    if (!out.File())
        return false;
    z_stream z{};
    // An early return from here on destroys out uncommitted, which removes its temporary file.
    if (deflateInit(&z, 9) != Z_OK)
        return false;
    std::vector<unsigned char> input(kZlibBlockSize), output(kZlibBlockSize);
    bool ok = true;
    int flush = Z_NO_FLUSH;
    do {
        size_t n = std::fread(input.data(), 1, input.size(), in.file);
        if (std::ferror(in.file)) {
            ok = false;
            break;
        }
        // feof turns true after the read that reaches the end. The last block is therefore passed
        // with Z_FINISH, even when it is empty because the file size is a multiple of the block
        // size.
        flush = std::feof(in.file) ? Z_FINISH : Z_NO_FLUSH;
        z.next_in = input.data();
        z.avail_in = static_cast<uInt>(n);
        // A full output buffer means deflate may hold more to emit, so it is called again with the
        // same input until the buffer is left partly empty.
        do {
            z.next_out = output.data();
            z.avail_out = static_cast<uInt>(output.size());
            if (deflate(&z, flush) == Z_STREAM_ERROR) {
                ok = false;
                break;
            }
            size_t have = output.size() - z.avail_out;
            if (std::fwrite(output.data(), 1, have, out.File()) != have)
                ok = false;
        } while (ok && z.avail_out == 0);
    } while (ok && flush != Z_FINISH);
    deflateEnd(&z);
    return ok && out.Commit();
}

bool ExtractArchiveToFile(const std::string& archive, const std::string& target) {
    InputFile in(archive);
    if (!in.file)
        return false;
    PendingFile out(target);
    if (!out.File())
        return false;
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    std::vector<unsigned char> input(kZlibBlockSize), output(kZlibBlockSize);
    int status = Z_OK;
    bool ok = true;
    while (ok && status != Z_STREAM_END) {
        size_t n = std::fread(input.data(), 1, input.size(), in.file);
        if (std::ferror(in.file) || n == 0) {
            ok = false; // a read error, or the stream ends before its trailer
            break;
        }
        z.next_in = input.data();
        z.avail_in = static_cast<uInt>(n);
        do {
            z.next_out = output.data();
            z.avail_out = static_cast<uInt>(output.size());
            status = inflate(&z, Z_NO_FLUSH);
            // Z_BUF_ERROR only means no progress was possible with the current buffers, so it is
            // not fatal. Data, memory and stream errors end the extraction.
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
                ok = false;
                break;
            }
            size_t have = output.size() - z.avail_out;
            if (std::fwrite(output.data(), 1, have, out.File()) != have)
                ok = false;
        } while (ok && status != Z_STREAM_END && (z.avail_out == 0 || z.avail_in > 0));
    }
    inflateEnd(&z);
    // Only an inflate that reached Z_STREAM_END, meaning its trailer checked out, is committed. A
    // cut-short or damaged stream leaves target not created.
    return ok && status == Z_STREAM_END && out.Commit();
}

std::optional<std::int32_t> FileCrc32(const std::string& path) {
    InputFile in(path);
    if (!in.file)
        return std::nullopt;
    // crc32 called with a null buffer returns the starting value for the checksum.
    uLong crc = crc32(0L, Z_NULL, 0);
    std::vector<unsigned char> buffer(1 << 16);
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), in.file)) > 0)
        crc = crc32(crc, buffer.data(), static_cast<uInt>(n));
    if (std::ferror(in.file))
        return std::nullopt;
    // The value goes through uint32_t first, so 0xFFFFFFFF becomes -1 whatever the width of uLong.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(crc));
}

} // namespace core
