/*
 * Moves, copies and syncs files on disk through POSIX calls and std::filesystem. MoveAside finds a
 * free name, renames the file, brings its journals after it and then syncs the folder that holds
 * them. CopyDurably streams one file into another and counts as done only when the sync and the
 * close both succeed. Descriptors sit in an owning wrapper, so every early return closes them.
 */
#include "engine/store/store_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace engine::store_files {

namespace fs = std::filesystem;

fs::path Beside(const fs::path& file, const char* suffix) {
    fs::path path = file;
    path += suffix;
    return path;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    // Looks at the link itself rather than its target, so a dangling link still counts as a taken
    // name. An error other than a missing path gives false.
    return fs::exists(fs::symlink_status(path, ec));
}

fs::path MoveAside(const fs::path& file, const char* tag, std::error_code& ec) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);

    fs::path base = file;
    base += std::string(".") + tag + "-" + stamp;
    fs::path target = base;
    // When the stamped name is taken, tries it with -1, then -2, until one is free.
    for (int n = 1; Exists(target); ++n) target = Beside(base, ("-" + std::to_string(n)).c_str());
    fs::rename(file, target, ec);
    if (ec) return {};

    // Next to a fresh file SQLite would delete a journal, or worse replay it into the wrong file.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const fs::path from = Beside(file, suffix);
        if (!Exists(from)) continue;
        // Kept apart from ec: a journal that fails to move doesn't turn the finished move of the
        // main file into a failure. It is removed instead.
        std::error_code sideError;
        fs::rename(from, Beside(target, suffix), sideError);
        if (sideError) fs::remove(from, sideError);
    }
    SyncDir(file.parent_path());
    return target;
}

ScratchDir::ScratchDir() {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "rickshaw-store-XXXXXX").string();
    if (ec) return;
    // mkdtemp fills in the X's inside `pattern`, so it holds the real name only after success.
    if (mkdtemp(pattern.data())) path_ = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
}

namespace {

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Reports the close itself, which is where some file systems say a write failed.
    bool Close() { return close(std::exchange(fd_, -1)) == 0; }

private:
    // -1 when opening failed or Close has run; the destructor then has nothing to close.
    int fd_;
};

// A single write may take only part of the data, so this goes on from where it stopped. A write of
// zero bytes counts as failure, which keeps the loop from spinning.
bool WriteAll(int fd, const char* data, ssize_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, data, size_t(size));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= written;
    }
    return true;
}

}  // namespace

bool CopyDurably(const fs::path& from, const fs::path& to, std::error_code& ec) {
    auto fail = [&] {
        // errno can be 0 here, for instance after a write of zero bytes; EIO then keeps ec from
        // reading as success.
        ec = std::error_code(errno ? errno : EIO, std::generic_category());
        return false;
    };
    Fd in(open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) return fail();
    Fd out(open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (out.get() < 0) return fail();
    std::array<char, 1 << 16> buffer;
    for (;;) {
        const ssize_t got = read(in.get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return fail();
        if (got == 0) break;
        if (!WriteAll(out.get(), buffer.data(), got)) return fail();
    }
    if (fsync(out.get()) != 0 || !out.Close()) return fail();
    ec.clear();
    return true;
}

bool SyncFile(const fs::path& file) {
    Fd fd(open(file.c_str(), O_RDONLY | O_CLOEXEC));
    return fd.get() >= 0 && fsync(fd.get()) == 0;
}

void SyncDir(const fs::path& dir) {
    // The parent path of a bare file name is empty, which means the current folder.
    Fd fd(open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) fsync(fd.get());
}

}  // namespace engine::store_files
