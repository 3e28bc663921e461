/*
 * Reads and writes the data files of one folder, telling plain text apart from bytes scrambled
 * with the folder's key, and keeps each file plain or scrambled across edits. Load reads a file
 * and ClassifyDataBytes removes every layer of scrambling, then checks that the result is text.
 * ReadText, Rewrite, PutBack and the start and close passes all build on that result. Rewrite and
 * the passes take a TFolderLock on the folder's lock file first. When the passes cannot get the
 * lock, they still report each file's state but write nothing.
 */
#include "store/data_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "store/atomic_file.h"
#include "store/errors.h"
#include "store/platform_file.h"
#include "store/posix_file.h"
#include "store/profile_text.h"

namespace {

// True for the bytes a plain file may hold: every byte from 0x20 up, which covers the whole high
// half of Windows-1252, plus TAB, CR and LF. NUL and the other control bytes fail.
bool IsTextByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 || c == '\t' || c == '\r' || c == '\n';
}

// Every read of a data file checks each of its bytes, millions in a large
// catalogue. Blocks of a fixed size without an early exit inside let the
// compiler check many bytes at once: several times faster than byte by byte.
bool IsText(std::string_view bytes) {
    constexpr std::size_t Block = 64;
    std::size_t at = 0;
    // Whole 64-byte blocks are checked first. For example, 150 bytes gives blocks at 0 and 64,
    // which leaves at at 128 and 22 bytes for the tail.
    for (; at + Block <= bytes.size(); at += Block) {
        unsigned char control = 0;
        for (std::size_t i = 0; i < Block; ++i) {
            control |= static_cast<unsigned char>(!IsTextByte(bytes[at + i]));
        }
        if (control != 0) {
            return false;
        }
    }
    // This checks the tail that is shorter than a block. An empty view passes, so an empty file
    // counts as text.
    return std::all_of(bytes.begin() + at, bytes.end(), IsTextByte);
}

// Both scrambled states count, so Rewrite writes a doubly scrambled file back scrambled only once.
bool IsScrambled(TDataFileState state) {
    return state == TDataFileState::Scrambled || state == TDataFileState::ScrambledTwice;
}

std::string NotDataReason() {
    return "it is not catalogue text (it may be scrambled with another key, or damaged)";
}

}  // namespace

// Keeps unscrambling while the key accepts the bytes and counts the layers: 0 layers is Plain, 1
// is Scrambled, 2 or more is ScrambledTwice. Bytes that are not text give NotData with an empty
// Plain. Version is left for the caller to fill in.
TDataBytes ClassifyDataBytes(std::string bytes, const TCryptFile& key) {
    // Older versions scrambled an already scrambled file at a second close;
    // each layer carries the check value again.
    int layers = 0;
    while (auto inner = key.UnscrambleBytes(bytes)) {
        bytes = *std::move(inner);
        ++layers;
    }
    if (!IsText(bytes)) {
        return {TDataFileState::NotData, {}, {}};
    }
    const TDataFileState state = layers == 0   ? TDataFileState::Plain
                                 : layers == 1 ? TDataFileState::Scrambled
                                               : TDataFileState::ScrambledTwice;
    return {state, std::move(bytes), {}};
}

TDataFolder::TDataFolder(std::string directory, TCryptFile key)
    : directory_(std::move(directory)), key_(std::move(key)) {}

std::string TDataFolder::Directory() const {
    // An empty folder name is resolved at each call, so a later chdir moves this folder with it.
    return directory_.empty() ? CurrentDirectory() : directory_;
}

std::string TDataFolder::PathOf(TPlatform platform) const {
    std::string path = Directory();
    // A separator is added only when the path lacks one, so "/" gives "/name" and not "//name".
    if (path.back() != '/') {
        path += '/';
    }
    return path.append(DataFileName(platform));
}

TPlatformFile TDataFolder::File(TPlatform platform) const {
    return TPlatformFile(*this, platform);
}

TDataBytes TDataFolder::Load(const std::string& path) const {
    auto content = ReadFileContentIfPresent(path);
    if (!content) {
        // A default TDataBytes has State Missing, which callers treat as an empty catalogue.
        return {};
    }
    TDataBytes data = ClassifyDataBytes(std::move(content->Bytes), key_);
    // ClassifyDataBytes knows nothing of the file, so the version read with the bytes is attached
    // here.
    data.Version = content->Version;
    return data;
}

TDataText TDataFolder::ReadText(TPlatform platform) const {
    const std::string path = PathOf(platform);
    TDataBytes data = Load(path);
    // A missing file leaves Text empty and is not an error.
    if (data.State == TDataFileState::Missing) {
        return {};
    }
    if (data.State == TDataFileState::NotData) {
        throw TReadError(path, NotDataReason());
    }
    return {std::move(data.Plain), data.Version};
}

TVersionChange TDataFolder::Rewrite(TPlatform platform,
                                    const std::function<void(TProfileText&)>& edit) const {
    const std::string path = PathOf(platform);
    // The lock is taken before loading, so the version read, the edit and the replacement happen
    // while no other run can write. The lock is released only after FileVersionOf.
    const TFolderLock lock(Directory(), LockTimeout);
    TDataBytes data;
    try {
        data = Load(path);
    } catch (const TReadError& error) {
        // A file that cannot be read must not be replaced by one holding
        // only the change.
        throw TWriteError(path, error.Reason());
    }
    if (data.State == TDataFileState::NotData) {
        throw TWriteError(path, NotDataReason());
    }
    TProfileText text(std::move(data.Plain));
    edit(text);
    // No change means no write, and Before equals After.
    if (!text.Changed()) {
        return {data.Version, data.Version};
    }
    // A scrambled file stays scrambled, so a change made while the program
    // is closed leaves the folder as it was found.
    const std::string bytes = text.Bytes();
    ReplaceFile(path, IsScrambled(data.State) ? key_.ScrambleBytes(bytes) : bytes);
    // Taken under the lock, so no other run of ours can have changed it since.
    return {data.Version, FileVersionOf(path)};
}

void TDataFolder::PutBack(TPlatform platform, const std::optional<std::string>& atRest) const {
    const std::string path = PathOf(platform);
    // A copy without this file removes the live one. A file already gone is accepted, and the
    // directory is flushed so that the removal lasts.
    if (!atRest) {
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
            throw TWriteError(path, ErrorText(errno));
        }
        FlushDirectoryOf(path);
        return;
    }
    // If the load fails, replaced stays Missing, so the copy is written exactly as stored.
    TDataBytes replaced;
    try {
        replaced = Load(path);
    } catch (const TReadError&) {
        // Replaced as it stands: the copy is what the person asked for.
    }
    std::string bytes = *atRest;
    // The copy is unscrambled only when the live file is plain. For example, if the live file is
    // Plain and the copy is Scrambled, the copy's text is written, so a running program goes on
    // reading text. A copy that is not data keeps its bytes.
    if (replaced.State == TDataFileState::Plain) {
        TDataBytes copy = ClassifyDataBytes(bytes, key_);
        if (copy.State != TDataFileState::NotData) {
            bytes = std::move(copy.Plain);
        }
    }
    ReplaceFile(path, bytes);
}

// Only a TReadError is caught; it becomes Unreadable with its message. Stale temporaries are
// cleared only while the lock is held. Without the lock the file is still loaded and passed to
// change, so its State is reported, but nothing is written and Failure carries the lock message.
TDataFileOutcome TDataFolder::ChangeDataFile(TPlatform platform, const TDataFileChange& change,
                                             const std::string& lockFailure) const {
    TDataFileOutcome outcome{platform, TDataFileState::Missing, false, {}};
    const std::string path = PathOf(platform);
    try {
        if (lockFailure.empty()) {
            RemoveStaleTemporaries(path);
        }
        const TDataBytes data = Load(path);
        outcome.State = data.State;
        if (data.State == TDataFileState::NotData) {
            // A NotData file is reported as a failure without calling change.
            outcome.Failure = TReadError(path, NotDataReason()).what();
            return outcome;
        }
        const auto bytes = change(data);
        // If change declines the file, the outcome has no failure and Changed stays false.
        if (!bytes) {
            return outcome;
        }
        std::string reason;
        if (!lockFailure.empty()) {
            outcome.Failure = lockFailure;
        } else if (!ReplaceFileAtomically(path, *bytes, &reason)) {
            outcome.Failure = TWriteError(path, reason).what();
        } else {
            outcome.Changed = true;
        }
    } catch (const TReadError& error) {
        outcome.State = TDataFileState::Unreadable;
        outcome.Failure = error.what();
    }
    return outcome;
}

// The lock is tried once and held across the whole pass. Under it, the leftover temporary is
// unlinked and the result is ignored.
std::vector<TDataFileOutcome> TDataFolder::ChangeDataFiles(const TDataFileChange& change) const {
    std::optional<TFolderLock> lock;
    std::string lockFailure;
    try {
        lock.emplace(Directory(), LockTimeout);
        ::unlink((Directory() + "/" + LegacyTemporaryName).c_str());
    } catch (const TStoreError& error) {
        lockFailure = error.what();
    }
    std::vector<TDataFileOutcome> outcomes;
    // There is one outcome per entry of ScrambleOrder, in that order.
    for (TPlatform platform : ScrambleOrder) {
        outcomes.push_back(ChangeDataFile(platform, change, lockFailure));
    }
    return outcomes;
}

std::vector<TDataFileOutcome> TDataFolder::UnscrambleAll() const {
    // Files found Scrambled or ScrambledTwice get their fully unscrambled text written back.
    // Plain, missing and non-data files are left as they are.
    return ChangeDataFiles([](const TDataBytes& data) -> std::optional<std::string> {
        if (!IsScrambled(data.State)) {
            return std::nullopt;
        }
        return data.Plain;
    });
}

std::vector<TDataFileOutcome> TDataFolder::ScrambleAll() const {
    // Only Plain files are scrambled, once each. A ScrambledTwice file found at close keeps both
    // of its layers.
    return ChangeDataFiles([this](const TDataBytes& data) -> std::optional<std::string> {
        if (data.State != TDataFileState::Plain) {
            return std::nullopt;
        }
        return key_.ScrambleBytes(data.Plain);
    });
}

// Opens or creates the lock file, then retries a non-blocking exclusive flock every 10 ms.
// EWOULDBLOCK and EINTR mean try again. Any other error closes the descriptor and throws
// TWriteError. Passing the deadline throws TFolderBusyError; at 5000 ms that is after about 500
// tries.
TFolderLock::TFolderLock(const std::string& directory, std::chrono::milliseconds timeout)
    : fd_(::open((directory + "/" + TDataFolder::LockFileName).c_str(),
                 O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    if (fd_ < 0) {
        throw TWriteError(directory + "/" + TDataFolder::LockFileName, ErrorText(errno));
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            // errno is saved because close may overwrite it.
            const int error = errno;
            ::close(fd_);
            throw TWriteError(directory + "/" + TDataFolder::LockFileName, ErrorText(error));
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(fd_);
            throw TFolderBusyError(directory);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Closing the descriptor releases the flock; the lock file itself stays.
TFolderLock::~TFolderLock() {
    ::close(fd_);
}
