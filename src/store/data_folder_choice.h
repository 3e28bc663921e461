#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

// Which folder a program of Discotario works in, as its command line chose
// it. The program and the companion share these rules. The chosen folder
// becomes the process's current directory, so the data files, the help
// pages and every relative file name are taken from it, as if the program
// had been started there.
struct TDataFolderChoice {
    enum class TKind {
        CurrentDirectory,  // no option: where the program was started
        Given,             // --data-dir DIR
        PerUser,           // --user-data
    };
    TKind Kind = TKind::CurrentDirectory;
    std::string Directory;  // the folder given to --data-dir
};

// A folder option written wrongly: no folder after --data-dir, or two choices.
class TDataFolderOptionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The chosen folder cannot be worked in: "Cannot use the data folder <path>: <reason>".
class TDataFolderError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The two options as both programs' help lists them, one a line, indented.
extern const char* const DataFolderOptionsHelp;

// When words[index] is a folder option ("--data-dir DIR", "--data-dir=DIR",
// "--user-data"), records it in `choice` and returns how many words it took;
// otherwise returns 0 and leaves `choice` alone.
std::size_t TakeDataFolderOption(const std::vector<std::string>& words, std::size_t index,
                                 TDataFolderChoice& choice);

// The per-user folder: $XDG_DATA_HOME/discotario, or
// <home>/.local/share/discotario when the variable is unset, empty or not an
// absolute path. Null arguments stand for unset variables; without a home
// the user's entry in the password database gives it.
std::string UserDataFolder(const char* xdgDataHome, const char* home);

// Makes the chosen folder the current directory. The
// per-user folder, and any missing folder above it, is created with mode
// 0700; a folder given with --data-dir must exist. A folder that cannot be
// entered, read and written throws TDataFolderError, having changed nothing.
void EnterDataFolder(const TDataFolderChoice& choice);
