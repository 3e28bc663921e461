/*
 * Turns the folder options on a command line into a TDataFolderChoice, then makes that folder the
 * process's current directory. TakeDataFolderOption is called per word and records one choice,
 * refusing a second. EnterDataFolder resolves the per-user path from XDG_DATA_HOME or the home
 * folder and creates it when missing. It then checks that the path is a directory the user can
 * read, write and search, and moves into it. Bad options throw TDataFolderOptionError; unusable
 * folders throw TDataFolderError.
 */
#include "store/data_folder_choice.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

const char* const DataFolderOptionsHelp =
    "  --data-dir DIR   work in the folder DIR, which must exist\n"
    "  --user-data      work in the per-user folder $XDG_DATA_HOME/discotario\n"
    "                   (~/.local/share/discotario), created when missing\n";

namespace {

constexpr std::string_view DataDirOption = "--data-dir";
constexpr std::string_view UserDataOption = "--user-data";

// Any earlier folder option has already moved Kind away from CurrentDirectory, so a second one is
// refused, even a repeat of the same option.
void Choose(TDataFolderChoice& choice, TDataFolderChoice::TKind kind, std::string directory) {
    if (choice.Kind != TDataFolderChoice::TKind::CurrentDirectory) {
        throw TDataFolderOptionError("Choose the data folder once: --data-dir or --user-data");
    }
    if (kind == TDataFolderChoice::TKind::Given && directory.empty()) {
        throw TDataFolderOptionError("Option --data-dir needs a folder");
    }
    choice = {kind, std::move(directory)};
}

[[noreturn]] void Refuse(const std::string& path, int error) {
    throw TDataFolderError("Cannot use the data folder " + path + ": " + std::strerror(error));
}

// A set, non-empty HOME wins. Otherwise the password entry for the real user id gives the home
// folder.
std::string HomeFolder(const char* home) {
    if (home && *home) {
        return home;
    }
    const passwd* entry = ::getpwuid(::getuid());
    if (!entry || !entry->pw_dir || !*entry->pw_dir) {
        throw TDataFolderError("Cannot use the per-user data folder: no home folder is known");
    }
    return entry->pw_dir;
}

// Creates `path` and each missing folder above it, private to the user as
// the freedesktop base directory rules ask.
void CreatePrivateFolders(const std::string& path) {
    // Makes each prefix ending before a '/' after the first character, then the whole path when
    // find returns npos. For "/a/b/c" that is "/a", "/a/b" and "/a/b/c". Folders that already
    // exist are passed over. Any other error throws, naming the full path.
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string folder = path.substr(0, end);
        if (!folder.empty() && ::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            Refuse(path, errno);
        }
        if (end == std::string::npos) {
            return;
        }
    }
}

}  // namespace

std::size_t TakeDataFolderOption(const std::vector<std::string>& words, std::size_t index,
                                 TDataFolderChoice& choice) {
    // Takes only an exact "--user-data" or "--data-dir", or "--data-dir=" followed by a folder.
    // "--data-dirx" fails the '=' test, so it is not taken.
    const std::string_view word = words[index];
    if (word == UserDataOption) {
        Choose(choice, TDataFolderChoice::TKind::PerUser, {});
        return 1;
    }
    if (word == DataDirOption) {
        // A missing next word becomes an empty folder, which Choose refuses. The 2 returned counts
        // the folder word too.
        Choose(choice, TDataFolderChoice::TKind::Given,
               index + 1 < words.size() ? words[index + 1] : std::string());
        return 2;
    }
    if (word.starts_with(DataDirOption) && word[DataDirOption.size()] == '=') {
        Choose(choice, TDataFolderChoice::TKind::Given,
               std::string(word.substr(DataDirOption.size() + 1)));
        return 1;
    }
    return 0;
}

// For example, "/x/" gives "/x/discotario", while "rel" or null with home "/h" gives
// "/h/.local/share/discotario".
std::string UserDataFolder(const char* xdgDataHome, const char* home) {
    // Relative paths in these variables are invalid and ignored.
    const std::string base = xdgDataHome && xdgDataHome[0] == '/'
                                 ? std::string(xdgDataHome)
                                 : HomeFolder(home) + "/.local/share";
    return base + (base.ends_with('/') ? "" : "/") + "discotario";
}

void EnterDataFolder(const TDataFolderChoice& choice) {
    std::string path;
    switch (choice.Kind) {
        case TDataFolderChoice::TKind::CurrentDirectory:
            return;
        case TDataFolderChoice::TKind::Given:
            path = choice.Directory;
            break;
        case TDataFolderChoice::TKind::PerUser:
            path = UserDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
            CreatePrivateFolders(path);
            break;
    }
    // stat follows symbolic links, so a link to a folder is accepted.
    struct stat status = {};
    if (::stat(path.c_str(), &status) != 0) {
        Refuse(path, errno);
    }
    if (!S_ISDIR(status.st_mode)) {
        Refuse(path, ENOTDIR);
    }
    // The program unscrambles and scrambles its files in place at every
    // start and close: a folder it can only read is refused before that.
    if (::access(path.c_str(), R_OK | W_OK | X_OK) != 0 || ::chdir(path.c_str()) != 0) {
        Refuse(path, errno);
    }
}
