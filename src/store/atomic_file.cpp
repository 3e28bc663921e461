/*
 * Replaces a file's whole contents so that readers see either the old bytes or the new ones. The
 * target is resolved through a link and checked, then a fresh temporary is created beside it with
 * the target's permissions, filled and flushed. The temporary is renamed over the target and the
 * folder is flushed. Temporaries left by processes that no longer run are removed before each
 * replacement. For tests, FailNextReplaceAt arms one failure at a named step; the matching step
 * fires it once and clears it. ReplaceFile turns a refusal into a thrown TWriteError.
 */
#include "store/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <memory>

#include "store/errors.h"
#include "store/posix_file.h"

namespace {

// Holds at most one armed step; setting another replaces it.
std::optional<TReplaceStep> injectedFailure;

// True when the test seam asks `step` to fail; the request is used up.
bool Injected(TReplaceStep step) {
    if (injectedFailure != step) {
        return false;
    }
    injectedFailure.reset();
    return true;
}

constexpr std::string_view TemporaryInfix = ".tmp";

// What is replaced, and how the new file is made; or why it may not be.
struct TTarget {
    std::string path;            // a link's target when `path` is a link
    std::optional<mode_t> mode;  // nothing for a new file
    // Empty when the replacement may go ahead; otherwise it holds the reason reported to the
    // caller.
    std::string refusal;
};

TTarget ResolveTarget(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        // A missing file is not a refusal: it is created new, with no mode to copy.
        return errno == ENOENT ? TTarget{path, std::nullopt, {}}
                               : TTarget{path, std::nullopt, ErrorText(errno)};
    }
    TTarget target{path, std::nullopt, {}};
    if (S_ISLNK(info.st_mode)) {
        // realpath follows the whole chain of links, so the new contents land on the final file
        // and the link itself stays.
        const std::unique_ptr<char, decltype(&std::free)> resolved(
            ::realpath(path.c_str(), nullptr), &std::free);
        if (!resolved || ::stat(resolved.get(), &info) != 0) {
            target.refusal =
                errno == ENOENT ? "it is a link to a file that does not exist" : ErrorText(errno);
            return target;
        }
        target.path = resolved.get();
    }
    if (S_ISDIR(info.st_mode)) {
        target.refusal = "it is a folder";
    } else if (!S_ISREG(info.st_mode)) {
        target.refusal = "it is not a regular file";
    } else if ((info.st_mode & 0222) == 0 || ::access(target.path.c_str(), W_OK) != 0) {
        target.refusal = "it is read-only";
    } else if (info.st_uid != ::geteuid()) {
        target.refusal = "it belongs to another user";
    }
    // Keeps the permission, set-id and sticky bits to re-apply to the temporary.
    target.mode = info.st_mode & 07777;
    return target;
}

std::string TemporaryName(const std::string& target, pid_t pid, unsigned number) {
    // For /data/list.dat, process 4321 and number 7 this gives /data/list.dat.tmp4321.7, the shape
    // that TemporaryOwner parses back.
    return target + std::string(TemporaryInfix) + std::to_string(pid) + "." +
           std::to_string(number);
}

// Creates a fresh temporary beside `target` with its permissions, never wider,
// from the first byte; never reuses an existing file.
int CreateTemporary(const TTarget& target, std::string& temporary) {
    static std::atomic<unsigned> counter{0};
    // Set-id and sticky bits are left out at creation and added by fchmod after writing. A new
    // file asks for 0666 and gets whatever the umask allows.
    const mode_t mode = target.mode ? *target.mode & 0777 : 0666;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = TemporaryName(target.path, ::getpid(), counter++);
        // O_EXCL fails on any existing name, links included. Only such a clash moves on to the
        // next number, up to 100 tries; any other error is returned at once.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// Writes and flushes the temporary; false leaves it to the caller to remove.
bool FillTemporary(int fd, std::string_view bytes, std::optional<mode_t> mode) {
    if (Injected(TReplaceStep::Write)) {
        // The injected failure leaves half the bytes in the temporary.
        WriteAll(fd, bytes.substr(0, bytes.size() / 2));
        errno = ENOSPC;
        return false;
    }
    // The umask may have narrowed the mode at creation; the set-id bits need
    // fchmod as well.
    if (!WriteAll(fd, bytes) || (mode && ::fchmod(fd, *mode) != 0)) {
        return false;
    }
    if (Injected(TReplaceStep::Flush)) {
        errno = EIO;
        return false;
    }
    // fsync makes the bytes durable before the rename makes them visible.
    return ::fsync(fd) == 0;
}

// The process that made temporary `entry` of `name`, if `entry` is one.
std::optional<pid_t> TemporaryOwner(std::string_view entry, std::string_view name) {
    // For the name list.dat, list.dat.tmp4321.7 gives 4321, while list.dat.tmp4321 and
    // list.dat.bak give nothing.
    if (entry.substr(0, name.size()) != name ||
        entry.substr(name.size(), TemporaryInfix.size()) != TemporaryInfix) {
        return std::nullopt;
    }
    entry.remove_prefix(name.size() + TemporaryInfix.size());
    const auto dot = entry.find('.');
    const auto digits = [](std::string_view text) {
        // Allowing at most nine digits keeps the parsed number within pid_t.
        return !text.empty() && text.size() < 10 &&
               text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (dot == std::string_view::npos || !digits(entry.substr(0, dot)) ||
        !digits(entry.substr(dot + 1))) {
        return std::nullopt;
    }
    return static_cast<pid_t>(std::stol(std::string(entry.substr(0, dot))));
}

bool ProcessIsGone(pid_t pid) {
    // EPERM means the process exists under another user, so only ESRCH counts as gone.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

bool Fail(std::string* failure, std::string reason) {
    if (failure) {
        *failure = std::move(reason);
    }
    return false;
}

}  // namespace

void RemoveStaleTemporaries(const std::string& path) {
    const std::string directory = DirectoryOf(path);
    const std::string name = FileNameOf(path);
    struct TCloseFolder {
        void operator()(DIR* folder) const { ::closedir(folder); }
    };
    const std::unique_ptr<DIR, TCloseFolder> folder(::opendir(directory.c_str()));
    if (!folder) {
        return;
    }
    while (const dirent* entry = ::readdir(folder.get())) {
        const auto owner = TemporaryOwner(entry->d_name, name);
        // Temporaries owned by this process are kept, since another replacement in it may still be
        // writing one.
        if (owner && *owner != ::getpid() && ProcessIsGone(*owner)) {
            ::unlinkat(::dirfd(folder.get()), entry->d_name, 0);
        }
    }
}

bool ReplaceFileAtomically(const std::string& path, std::string_view bytes, std::string* failure) {
    const TTarget target = ResolveTarget(path);
    if (!target.refusal.empty()) {
        return Fail(failure, target.refusal);
    }
    if (Injected(TReplaceStep::CheckTarget)) {
        return Fail(failure, "it is read-only");
    }
    RemoveStaleTemporaries(target.path);
    std::string temporary;
    // The injected case fakes a failed open with EACCES, so it takes the same error path as a real
    // failure.
    TFileHandle file(Injected(TReplaceStep::CreateTemporary) ? (errno = EACCES, -1)
                                                             : CreateTemporary(target, temporary));
    if (!file) {
        return Fail(failure, ErrorText(errno));
    }
    // The first failure says why.
    int error = FillTemporary(file.Get(), bytes, target.mode) ? 0 : errno;
    // The handle is closed even after a failure. Its error counts only when nothing failed
    // earlier.
    if (!file.Close() && error == 0) {
        error = errno;
    }
    if (error == 0 && Injected(TReplaceStep::Rename)) {
        error = EIO;
    }
    // rename swaps the target in one step because the temporary sits in the target's own folder,
    // on the same file system.
    if (error == 0 && ::rename(temporary.c_str(), target.path.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        return Fail(failure, ErrorText(error));
    }
    // The new contents are already in place here; this failure only means the folder entry may not
    // yet be on disk.
    if (Injected(TReplaceStep::FlushDirectory) || !FlushDirectoryOf(target.path)) {
        return Fail(failure, "the change may not survive a power failure");
    }
    return true;
}

void ReplaceFile(const std::string& path, std::string_view bytes) {
    std::string reason;
    if (!ReplaceFileAtomically(path, bytes, &reason)) {
        throw TWriteError(path, reason);
    }
}

// Passing nothing disarms a pending failure.
void FailNextReplaceAt(std::optional<TReplaceStep> step) {
    injectedFailure = step;
}
