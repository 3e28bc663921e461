#pragma once

#include <cstddef>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "store/data_folder.h"
#include "store/platform.h"

// One copy of the data files, in a folder of its own inside the copies folder.
struct TFolderCopy {
    std::string Name;                  // "AAAA-MM-DD_HHMMSS", when it was made (local time)
    std::vector<TPlatform> Platforms;  // the data files it holds, in AllPlatforms order
};

// The copies of a data folder's six files kept in its "copias" folder, so that
// no slip costs a title for good. A copy holds the files as they were, hard
// links where the file system has them: every write replaces a data file by
// a new one, so a link keeps the old content for nothing. A copy is made
// whole under a hidden name and then renamed, so a copy that is listed is
// complete; its files are never data files of the folder.
class TFolderCopies {
  public:
    static constexpr const char* FolderName = "copias";
    static constexpr std::size_t DailyCopiesKept = 14;

    explicit TFolderCopies(TDataFolder folder);

    std::string Directory() const;

    // Every copy, oldest first.
    std::vector<TFolderCopy> List() const;

    // The start's copy, made before the files are unscrambled: the data files
    // as they lie at rest, unless a copy of the same day exists or there is
    // no data file; then all but the newest DailyCopiesKept copies are
    // removed. A folder where no copy can be made must not keep the program
    // from starting: nothing is thrown or said. The copy's name when made.
    std::optional<std::string> KeepDailyCopy(std::time_t now) const noexcept;

    // Puts back the files of the copy called `name` for `platforms`, each by
    // one atomic replacement (a file the copy does not hold is removed, as it
    // was then), after keeping the folder as it is as a copy of its own, so
    // that a restore can be taken back too; returns that copy's name. All
    // under the folder's lock. Throws TInputError for an unknown copy,
    // TReadError for a copy that cannot be read (nothing changed), TWriteError
    // and TFolderBusyError.
    std::string Restore(const std::string& name, std::span<const TPlatform> platforms,
                        std::time_t now) const;

  private:
    std::vector<std::string> Names() const;
    void MakeCopy(const std::string& name) const;
    void RemoveCopy(const std::string& path) const;

    TDataFolder folder_;
};

// The name of a copy made at `time`.
std::string CopyName(std::time_t time);

// Test seam: copies are made as on a file system without hard links (FAT,
// exFAT), by copying the bytes.
void MakeCopiesWithoutHardLinks(bool withoutLinks);
