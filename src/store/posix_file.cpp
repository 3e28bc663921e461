/*
 * Wraps the POSIX calls the store needs: reading a whole file together with its identity, writing
 * every byte, splitting paths and flushing a folder after a rename. It also turns errno values
 * into plain reasons for messages. Calls interrupted by a signal are retried, and every descriptor
 * opened here is held by a TFileHandle that closes it when it leaves scope.
 */
#include "store/posix_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "store/errors.h"

// A handle holding no descriptor counts as closed without error. fd_ is cleared either way, so the
// destructor never closes the same number twice.
bool TFileHandle::Close() {
    const bool closed = fd_ < 0 || ::close(fd_) == 0;
    fd_ = -1;
    return closed;
}

ssize_t ReadSome(int fd, void* buffer, std::size_t size) {
    ssize_t n;
    do {
        n = ::read(fd, buffer, size);
    } while (n < 0 && errno == EINTR);
    return n;
}

// write may take fewer bytes than asked, so the loop sends the rest. A write of zero bytes counts
// as failure, so the loop cannot spin forever.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// "/data" gives "/", "dir/file" gives "dir", and a bare "file" gives ".".
std::string DirectoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FileNameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An fsync on the folder itself, opened read-only, is what records its entries; a folder that
// cannot be opened gives false.
bool FlushDirectoryOf(const std::string& path) {
    const TFileHandle directory(
        ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return directory && ::fsync(directory.Get()) == 0;
}

bool FileExists(const std::string& path) {
    struct stat info {};
    // lstat does not follow links, so a dangling link still counts as present.
    return ::lstat(path.c_str(), &info) == 0;
}

namespace {

std::int64_t Nanoseconds(const timespec& time) {
    // Seconds and nanoseconds are folded into one count, so versions compare as plain integers.
    return std::int64_t(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

TFileVersion VersionFrom(const struct stat& info) {
    return {info.st_dev, info.st_ino, info.st_size, Nanoseconds(info.st_mtim),
            Nanoseconds(info.st_ctim)};
}

}  // namespace

TFileVersion FileVersionOf(const std::string& path) {
    struct stat info {};
    // stat follows links, so a link reports the version of its target.
    return ::stat(path.c_str(), &info) == 0 ? VersionFrom(info) : TFileVersion{};
}

std::optional<TFileContent> ReadFileContentIfPresent(const std::string& path) {
    TFileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file) {
        // errno is saved at once, before FileExists can overwrite it.
        const int error = errno;
        if (error != ENOENT) {
            throw TReadError(path, ErrorText(error));
        }
        // open reports ENOENT for a link whose target is missing, too; lstat tells that case apart
        // from no file at all.
        if (FileExists(path)) {
            throw TReadError(path, "it is a link to a file that does not exist");
        }
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        throw TReadError(path, ErrorText(errno));
    }
    // One byte more than the file holds, so the read that finds its end
    // needs no larger buffer.
    const std::size_t expected = info.st_size > 0 ? std::size_t(info.st_size) : 0;
    // For a file of 100 bytes the buffer is 101. The first read takes 100, the second finds the
    // end in the spare byte, and the string is cut back to 100.
    TFileContent content{std::string(expected + 1, '\0'), VersionFrom(info)};
    std::string& bytes = content.Bytes;
    std::size_t size = 0;
    for (;;) {
        if (size == bytes.size()) {
            bytes.resize(bytes.size() + 65536);  // the file grew
        }
        const ssize_t got = ReadSome(file.Get(), bytes.data() + size, bytes.size() - size);
        if (got < 0) {
            throw TReadError(path, ErrorText(errno));
        }
        if (got == 0) {
            bytes.resize(size);
            return content;
        }
        size += static_cast<std::size_t>(got);
    }
}

std::optional<std::string> ReadFileIfPresent(const std::string& path) {
    auto content = ReadFileContentIfPresent(path);
    if (!content) {
        return std::nullopt;
    }
    return std::move(content->Bytes);
}

std::string CurrentDirectory() {
    std::string buffer(256, '\0');
    // getcwd fails with ERANGE while the buffer is too short, so the buffer doubles from 256 bytes
    // until the path fits. Any other failure gives ".".
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) {
            return ".";
        }
        buffer.resize(buffer.size() * 2);
    }
    // The path is cut at the terminator getcwd wrote.
    buffer.resize(buffer.find('\0'));
    return buffer;
}

std::string ErrorText(int error) {
    // EDQUOT and EFBIG read as a full disk too; any code not listed falls back to strerror's text.
    switch (error) {
        case EACCES:
        case EPERM:
            return "permission denied";
        case EROFS:
            return "the disk is read-only";
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return "the disk is full";
        case EISDIR:
            return "it is a folder";
        case ENOENT:
            return "it does not exist";
        case ENOTDIR:
            return "a part of its path is not a folder";
        case EIO:
            return "the disk reported an input/output error";
        default:
            return std::strerror(error);
    }
}
