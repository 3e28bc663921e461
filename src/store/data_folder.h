#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/crypt_file.h"
#include "store/platform.h"
#include "store/posix_file.h"

class TPlatformFile;
class TProfileText;

// What a data file holds, found from its bytes before any use, or that it
// could not be read at all.
enum class TDataFileState {
    Missing,         // no file: an empty catalogue
    Plain,           // Windows-1252 text, as the program leaves it while open
    Scrambled,       // scrambled with our key, as the program leaves it when closed
    ScrambledTwice,  // scrambled more than once by older versions; ours to restore
    NotData,         // anything else: another key, damage, not a catalogue at all
    Unreadable,      // there, but the system will not read it: no permission, a folder
};

// A data file's bytes with our scrambling taken off, and what they were.
struct TDataBytes {
    TDataFileState State = TDataFileState::Missing;
    std::string Plain;  // the text, unless NotData or Missing
    TFileVersion Version;
};

// A data file's text and the version of the file it was read from.
struct TDataText {
    std::optional<std::string> Text;  // nothing when the file is missing
    TFileVersion Version;
};

// The versions of a file before and after a change; the same when the
// change wrote nothing.
struct TVersionChange {
    TFileVersion Before;
    TFileVersion After;
};

// Plain data never holds NUL or control characters other than TAB, CR and
// LF; scrambled bytes almost always do, so a file scrambled with another key
// is told apart from text.
TDataBytes ClassifyDataBytes(std::string bytes, const TCryptFile& key);

// What became of one data file in a start or close sequence.
struct TDataFileOutcome {
    TPlatform Platform;
    TDataFileState State;  // as found
    bool Changed = false;
    std::string Failure;  // the message, when the file could not be read or replaced
};

// The folder holding the six data files, and the one owner of every rule
// about them: their state, their scrambling at rest, the lock that keeps two
// runs from changing them at once, and every read and write. The program and
// the companion both go through it.
class TDataFolder {
  public:
    // The lock file, in the folder. Kept, empty, so that it is never removed
    // while another run waits on it.
    static constexpr const char* LockFileName = ".discotario.lock";
    // The fixed temporary older versions scrambled through; a leftover one is
    // removed at start.
    static constexpr const char* LegacyTemporaryName = "___.~--";
    // How long a change waits for another run to finish with the folder.
    static constexpr std::chrono::milliseconds LockTimeout{5000};

    // An empty `directory` is the process's current directory at each use.
    explicit TDataFolder(std::string directory = {}, TCryptFile key = MakeProgramCryptFile());

    std::string Directory() const;
    std::string PathOf(TPlatform platform) const;
    const TCryptFile& Key() const { return key_; }

    TPlatformFile File(TPlatform platform) const;

    // The file's text through our scrambling. Throws TReadError when it
    // cannot be read or is not data.
    TDataText ReadText(TPlatform platform) const;

    // Changes the file's text under the folder's lock and writes it back in
    // the state it was found in (scrambled stays scrambled), in one atomic
    // replacement; nothing is written when `edit` changes nothing. Throws
    // TWriteError, with the reason, for a file that cannot be read, is not
    // data, or cannot be replaced, and TFolderBusyError.
    TVersionChange Rewrite(TPlatform platform,
                           const std::function<void(TProfileText&)>& edit) const;

    // Puts a data file back as a copy holds it (`atRest`; nothing removes
    // the file), in one atomic replacement, made plain when the file it
    // replaces is plain so that a running program goes on reading it. For a
    // caller that holds the folder's lock. Throws TWriteError.
    void PutBack(TPlatform platform, const std::optional<std::string>& atRest) const;

    // The start: every data file made plain, in ScrambleOrder, layers of
    // older double scrambling included. Files that are not data are left
    // as they are. Never throws.
    std::vector<TDataFileOutcome> UnscrambleAll() const;
    // The close: every plain data file scrambled once, in ScrambleOrder; a
    // file already scrambled, or not data, is left as it is. Never throws.
    std::vector<TDataFileOutcome> ScrambleAll() const;

  private:
    TDataBytes Load(const std::string& path) const;
    // The bytes a start or close writes for a file as found; nothing to
    // leave it as it is.
    using TDataFileChange = std::function<std::optional<std::string>(const TDataBytes&)>;
    std::vector<TDataFileOutcome> ChangeDataFiles(const TDataFileChange& change) const;
    TDataFileOutcome ChangeDataFile(TPlatform platform, const TDataFileChange& change,
                                    const std::string& lockFailure) const;

    std::string directory_;
    TCryptFile key_;
};

// Holds a folder's lock file exclusively while it lives; the kernel lets go
// of it if the process dies. Throws TFolderBusyError when another run keeps
// it past `timeout`, and TWriteError when the lock file cannot be made.
class TFolderLock {
  public:
    TFolderLock(const std::string& directory, std::chrono::milliseconds timeout);
    ~TFolderLock();
    TFolderLock(const TFolderLock&) = delete;
    TFolderLock& operator=(const TFolderLock&) = delete;

  private:
    int fd_;
};
