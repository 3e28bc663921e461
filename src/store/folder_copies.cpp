/*
 * Keeps dated copies of the data files in a subfolder of the data folder and restores them. Each
 * copy is built in a hidden dot-named folder, filled with hard links or byte copies, then renamed
 * into place, so Names never lists a half-made copy. KeepDailyCopy makes at most one copy a day
 * and prunes the oldest. Restore checks the chosen files, saves the current ones as a fresh copy
 * under the folder's lock, then puts the chosen ones back. Names are zero-padded date and time, so
 * they sort by time.
 */
#include "store/folder_copies.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "store/atomic_file.h"
#include "store/errors.h"
#include "store/posix_file.h"

namespace {

// Set through MakeCopiesWithoutHardLinks and shared by every copy the process makes.
bool withoutHardLinks = false;

// "AAAA-MM-DD_HHMMSS"
bool IsCopyName(std::string_view name) {
    // Each '0' in the shape stands for any digit, and every other character must match exactly. A
    // name one character short fails on length alone.
    constexpr std::string_view Shape = "0000-00-00_000000";
    if (name.size() != Shape.size()) {
        return false;
    }
    for (std::size_t i = 0; i < Shape.size(); ++i) {
        if (Shape[i] == '0' ? !std::isdigit(static_cast<unsigned char>(name[i]))
                            : name[i] != Shape[i]) {
            return false;
        }
    }
    return true;
}

std::string InFolder(const std::string& folder, std::string_view name) {
    return folder + "/" + std::string(name);
}

// The entries of a folder; none when it cannot be read.
std::vector<std::string> EntriesOf(const std::string& folder) {
    std::vector<std::string> entries;
    if (DIR* dir = ::opendir(folder.c_str())) {
        // readdir also yields "." and "..", which the name checks later drop.
        while (const dirent* entry = ::readdir(dir)) {
            entries.emplace_back(entry->d_name);
        }
        ::closedir(dir);
    }
    return entries;
}

// A hard link to what `from` names (the target of a symbolic link), else a
// copy of its bytes.
void CopyDataFile(const std::string& from, const std::string& to) {
    // When linking fails for any reason, the bytes are read and written instead. A source that has
    // gone meanwhile is skipped.
    if (!withoutHardLinks &&
        ::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return;
    }
    const std::optional<std::string> bytes = ReadFileIfPresent(from);
    if (bytes) {
        ReplaceFile(to, *bytes);
    }
}

void MakeFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
        throw TWriteError(path, ErrorText(errno));
    }
}

}  // namespace

std::string CopyName(std::time_t time) {
    std::tm local{};
    ::localtime_r(&time, &local);
    char name[32];
    // The pattern fills 17 characters, well inside the buffer. Names follow the machine's local
    // clock and zone.
    std::strftime(name, sizeof name, "%Y-%m-%d_%H%M%S", &local);
    return name;
}

void MakeCopiesWithoutHardLinks(bool withoutLinks) {
    withoutHardLinks = withoutLinks;
}

TFolderCopies::TFolderCopies(TDataFolder folder) : folder_(std::move(folder)) {}

std::string TFolderCopies::Directory() const {
    return InFolder(folder_.Directory(), FolderName);
}

std::vector<std::string> TFolderCopies::Names() const {
    std::vector<std::string> names;
    for (std::string& entry : EntriesOf(Directory())) {
        struct stat status = {};
        // Only folders shaped like a copy name count, which leaves out the dot-prefixed ones still
        // being built. After the sort they run oldest first.
        if (IsCopyName(entry) && ::stat(InFolder(Directory(), entry).c_str(), &status) == 0 &&
            S_ISDIR(status.st_mode)) {
            names.push_back(std::move(entry));
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<TFolderCopy> TFolderCopies::List() const {
    std::vector<TFolderCopy> copies;
    for (std::string& name : Names()) {
        TFolderCopy copy{std::move(name), {}};
        for (TPlatform platform : AllPlatforms) {
            if (FileExists(InFolder(InFolder(Directory(), copy.Name), DataFileName(platform)))) {
                copy.Platforms.push_back(platform);
            }
        }
        copies.push_back(std::move(copy));
    }
    return copies;
}

void TFolderCopies::RemoveCopy(const std::string& path) const {
    // Removes only the data file names, then the folder. Every error is ignored, so this also
    // clears a path that does not exist, and rmdir leaves a folder holding anything else.
    for (TPlatform platform : AllPlatforms) {
        ::unlink(InFolder(path, DataFileName(platform)).c_str());
    }
    ::rmdir(path.c_str());
}

void TFolderCopies::MakeCopy(const std::string& name) const {
    MakeFolder(Directory());
    // The leading dot keeps the unfinished copy out of Names. A leftover from an earlier failed
    // try under the same name is cleared first.
    const std::string building = InFolder(Directory(), "." + name);
    RemoveCopy(building);
    MakeFolder(building);
    try {
        for (TPlatform platform : AllPlatforms) {
            const std::string from = folder_.PathOf(platform);
            if (FileExists(from)) {
                CopyDataFile(from, InFolder(building, DataFileName(platform)));
            }
        }
        const std::string made = InFolder(Directory(), name);
        // Renaming the whole folder makes the copy appear at once. On failure, the catch removes
        // the hidden folder and rethrows.
        if (::rename(building.c_str(), made.c_str()) != 0) {
            throw TWriteError(made, ErrorText(errno));
        }
        FlushDirectoryOf(made);
    } catch (const TStoreError&) {
        RemoveCopy(building);
        throw;
    }
}

std::optional<std::string> TFolderCopies::KeepDailyCopy(std::time_t now) const noexcept {
    try {
        // Copies a start left half made.
        for (const std::string& entry : EntriesOf(Directory())) {
            if (entry.starts_with('.') && IsCopyName(std::string_view(entry).substr(1))) {
                RemoveCopy(InFolder(Directory(), entry));
            }
        }
        const std::string name = CopyName(now);
        std::vector<std::string> names = Names();
        // The day is the part before '_'. Any existing copy that starts with it counts as today's.
        const std::string_view day = std::string_view(name).substr(0, name.find('_'));
        const bool madeToday = std::any_of(names.begin(), names.end(),
                                           [&](const auto& made) { return made.starts_with(day); });
        const bool anyData =
            std::any_of(AllPlatforms.begin(), AllPlatforms.end(),
                        [&](TPlatform p) { return FileExists(folder_.PathOf(p)); });
        // No copy is made on a day that already has one, or when no data file exists.
        if (madeToday || !anyData) {
            return std::nullopt;
        }
        MakeCopy(name);
        names.push_back(name);
        // Removing from the front of the sorted names keeps the last DailyCopiesKept. If that were
        // 7, nine names would lose indices 0 and 1.
        for (std::size_t old = 0; old + DailyCopiesKept < names.size(); ++old) {
            RemoveCopy(InFolder(Directory(), names[old]));
        }
        return name;
    } catch (...) {
        // Any failure means no copy today, reported as nothing made rather than thrown.
        return std::nullopt;
    }
}

std::string TFolderCopies::Restore(const std::string& name, std::span<const TPlatform> platforms,
                                   std::time_t now) const {
    const std::vector<std::string> names = Names();
    // This is checked before the lock, so an unknown name fails without waiting.
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        throw TInputError("No copy called " + name);
    }
    const TFolderLock lock(folder_.Directory(), TDataFolder::LockTimeout);
    std::vector<std::optional<std::string>> files;
    // Every chosen file is read and checked before anything is written, so a damaged copy stops
    // the restore with the live files untouched. A file absent from the copy stays nullopt, which
    // PutBack turns into removing the live file.
    for (TPlatform platform : platforms) {
        const std::string path = InFolder(InFolder(Directory(), name), DataFileName(platform));
        files.push_back(ReadFileIfPresent(path));
        if (files.back() &&
            ClassifyDataBytes(*files.back(), folder_.Key()).State == TDataFileState::NotData) {
            throw TReadError(path, "it is not a catalogue file");
        }
    }
    std::string kept = CopyName(now);
    // A second restore in the same second would hit the name just made, so the time steps forward
    // one second at a time until a name is free.
    while (FileExists(InFolder(Directory(), kept))) {
        kept = CopyName(++now);
    }
    // The live files are saved as a copy first, so the restore can itself be undone.
    MakeCopy(kept);
    for (std::size_t i = 0; i < platforms.size(); ++i) {
        folder_.PutBack(platforms[i], files[i]);
    }
    return kept;
}
