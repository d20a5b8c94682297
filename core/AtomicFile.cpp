#include "core/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "engine/DataFolder.h"

namespace Controller {

namespace {
[[noreturn]] void ThrowErrno(const std::string& what, const std::filesystem::path& path) {
    throw std::system_error(errno, std::generic_category(), what + " " + path.string());
}

// Closes on every path out, so an error never leaks the descriptor.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // The close of a written file can be the first to report a failed write.
    int Close() { return ::close(std::exchange(fd_, -1)); }

  private:
    int fd_;
};

void WriteAll(int fd, std::string_view bytes, const std::filesystem::path& path) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            ThrowErrno("cannot write", path);
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
}

void WriteAndSync(const std::filesystem::path& path, std::string_view bytes) {
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (file.get() < 0) ThrowErrno("cannot create", path);
    WriteAll(file.get(), bytes, path);
    if (::fsync(file.get()) != 0) ThrowErrno("cannot flush", path);
    if (file.Close() != 0) ThrowErrno("cannot close", path);
}

// Makes the rename itself survive a power cut. Best effort: some file
// systems refuse to sync a folder, and the data is already on the disk.
void SyncFolder(const std::filesystem::path& folder) {
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}
}  // namespace

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    try {
        WriteAndSync(temporary, bytes);
        std::filesystem::rename(temporary, path);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw;
    }
    SyncFolder(path.has_parent_path() ? path.parent_path() : std::filesystem::path("."));
    engine::DataFolder::Persist();  // the browser's disk is IndexedDB
}

std::string ReadWholeFile(const std::filesystem::path& path) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) ThrowErrno("cannot open", path);
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) continue;
            ThrowErrno("cannot read", path);
        }
        if (count == 0) return bytes;
        bytes.append(buffer, static_cast<size_t>(count));
    }
}

}  // namespace Controller
