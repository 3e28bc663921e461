#pragma once

// The few POSIX file operations the store is built on, with the retries and
// the closing that every caller would otherwise repeat.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A file descriptor closed when it goes out of scope.
class TFileHandle {
  public:
    explicit TFileHandle(int fd = -1) : fd_(fd) {}
    ~TFileHandle() { Close(); }
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;

    explicit operator bool() const { return fd_ >= 0; }
    int Get() const { return fd_; }

    // False when closing reports an error (a delayed write failure).
    bool Close();

  private:
    int fd_;
};

// Bytes read, 0 at the end of the file, -1 on failure.
ssize_t ReadSome(int fd, void* buffer, std::size_t size);

bool WriteAll(int fd, std::string_view bytes);

// The folder part of a path ("." for a bare name) and the name after it.
std::string DirectoryOf(const std::string& path);
std::string FileNameOf(const std::string& path);

// Makes a finished rename in the folder of `path` survive a crash.
bool FlushDirectoryOf(const std::string& path);

// True when something exists at `path`, readable or not (a dangling link too).
bool FileExists(const std::string& path);

// Tells the versions of a file apart: a replacement (another file) or a
// change in place (another size or modification time) makes another version.
// The default is no file at all.
struct TFileVersion {
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    std::int64_t ModifiedNs = 0;
    std::int64_t ChangedNs = 0;

    bool operator==(const TFileVersion&) const = default;
};

// The version of the file at `path`, through links; the default when there
// is none or it cannot be examined.
TFileVersion FileVersionOf(const std::string& path);

// A file's whole content and the version it was read from.
struct TFileContent {
    std::string Bytes;
    TFileVersion Version;
};

// The whole content of a file; nothing when no file is there. Throws
// TReadError when one is there but cannot be read (no permission, a folder,
// a link to nothing, an input/output error).
std::optional<TFileContent> ReadFileContentIfPresent(const std::string& path);
std::optional<std::string> ReadFileIfPresent(const std::string& path);

// The process's current directory, read afresh at every call.
std::string CurrentDirectory();

// The reason of a failed call, in plain words for a message: "it is
// read-only", "the disk is full", ...
std::string ErrorText(int error);
