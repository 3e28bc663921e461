#include "store/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

namespace {

std::optional<TReplaceStep> injectedFailure;

// True when the test seam asks `step` to fail; the request is used up.
bool Injected(TReplaceStep step) {
    if (injectedFailure != step) {
        return false;
    }
    injectedFailure.reset();
    return true;
}

std::string DirectoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The mode a replaced file gets, or nothing when the target may not be
// written. A new file gets the usual 0666 less the umask from open().
struct TTargetCheck {
    bool writable = true;
    std::optional<mode_t> mode;
};

TTargetCheck CheckTarget(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return {errno == ENOENT, std::nullopt};
    }
    const bool writable =
        S_ISREG(st.st_mode) && (st.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
    return {writable, st.st_mode & 07777};
}

// Creates a fresh temporary beside `path`; never reuses an existing file.
int CreateTemporary(const std::string& path, std::string& temporary) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = path + ".tmp" + std::to_string(::getpid()) + "." + std::to_string(counter++);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

bool FlushDirectory(const std::string& path) {
    const int fd = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool flushed = ::fsync(fd) == 0;
    ::close(fd);
    return flushed;
}

// Writes and flushes the temporary; false leaves it to the caller to remove.
bool FillTemporary(int fd, std::string_view bytes, std::optional<mode_t> mode) {
    if (Injected(TReplaceStep::Write)) {
        WriteAll(fd, bytes.substr(0, bytes.size() / 2));
        return false;
    }
    if (!WriteAll(fd, bytes) || (mode && ::fchmod(fd, *mode) != 0)) {
        return false;
    }
    return !Injected(TReplaceStep::Flush) && ::fsync(fd) == 0;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat st {};
    // One byte more than the file holds, so the read that finds its end
    // needs no larger buffer.
    const std::size_t expected = ::fstat(fd, &st) == 0 && st.st_size > 0 ? st.st_size : 0;
    std::string content(expected + 1, '\0');
    std::size_t size = 0;
    for (;;) {
        if (size == content.size()) {
            content.resize(content.size() + 65536);  // the file grew, or its size is unknown
        }
        const ssize_t got = ::read(fd, content.data() + size, content.size() - size);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            ::close(fd);
            if (got < 0) {
                return std::nullopt;
            }
            content.resize(size);
            return content;
        }
        size += static_cast<std::size_t>(got);
    }
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool ReplaceFileAtomically(const std::string& path, std::string_view bytes) {
    const TTargetCheck target = CheckTarget(path);
    if (!target.writable || Injected(TReplaceStep::CheckTarget)) {
        return false;
    }
    std::string temporary;
    const int fd = Injected(TReplaceStep::CreateTemporary) ? -1 : CreateTemporary(path, temporary);
    if (fd < 0) {
        return false;
    }
    const bool filled = FillTemporary(fd, bytes, target.mode);
    const bool closed = ::close(fd) == 0;
    if (!filled || !closed || Injected(TReplaceStep::Rename) ||
        ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return !Injected(TReplaceStep::FlushDirectory) && FlushDirectory(path);
}

void FailNextReplaceAt(std::optional<TReplaceStep> step) {
    injectedFailure = step;
}
