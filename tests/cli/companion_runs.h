#pragma once

// Runs of the companion as child processes that a test starts several at a
// time, or kills, and catalogues big enough that a run spends most of its
// time reading and writing them.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "store/atomic_file.h"
#include "store/data_folder.h"
#include "store/platform.h"
#include "store/title_record.h"

extern char** environ;

// The companions started here scramble with the program's own key, whatever
// key the test's environment names.
inline void UseTheProgramKey() {
    ::unsetenv("DISCOTARIO_INTKEY");
    ::unsetenv("DISCOTARIO_PASSWORD");
}

// Starts discotario-cli over `folder`; its standard output is dropped, its
// errors go to the test's. -1 when it cannot be started.
inline pid_t StartCompanion(const std::string& folder, const std::vector<std::string>& arguments) {
    std::vector<std::string> words = {DISCOTARIO_CLI, "--data-dir", folder};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (::posix_spawn(&pid, DISCOTARIO_CLI, &actions, nullptr, argv.data(), environ) != 0) {
        pid = -1;
    }
    ::posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The exit status of a child; -1 when a signal ended it.
inline int WaitForExit(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Title `number` of a catalogue: its name starts with `prefix`, and every
// field is its own, so a title moved into another file or section shows.
inline TTitleRecord NumberedTitle(const std::string& prefix, int number) {
    const std::string n = std::to_string(number);
    return {prefix + " " + n,         std::to_string(number % 7), std::to_string(60 + number % 20),
            number % 2 ? "Si" : "No", prefix + " formato " + n,   prefix + " notas " + n};
}

// The data file holding `titles`, written as the program writes it.
inline std::string CatalogueBytes(const std::vector<TTitleRecord>& titles) {
    std::string bytes = "[Lista]\r\n";
    for (const TTitleRecord& title : titles) {
        bytes += title.Name + "=\r\n";
    }
    for (const TTitleRecord& title : titles) {
        bytes += "[" + title.Name + "]\r\nNombre=" + title.Name + "\r\nCategoria=" + title.CdCount +
                 "\r\nDesarrollador=" + title.ColourFormat + "\r\nComentarios=" + title.Others +
                 "\r\nParche=" + title.Crack + "\r\nMinutos=" + title.CdMinutes + "\r\n";
    }
    return bytes;
}

// Writes the data file of `platform` (a marker code) in `folder` with
// `count` numbered titles, and gives them.
inline std::vector<TTitleRecord> WriteNumberedCatalogue(const TDataFolder& folder,
                                                        const std::string& platform, int count) {
    std::vector<TTitleRecord> titles;
    for (int n = 0; n < count; ++n) {
        titles.push_back(NumberedTitle(platform, n));
    }
    if (!ReplaceFileAtomically(folder.PathOf(*PlatformFromMarker(platform)),
                               CatalogueBytes(titles))) {
        return {};
    }
    return titles;
}

// The companion's arguments that save `title` into `platform` (a marker code).
inline std::vector<std::string> PutArguments(const std::string& platform,
                                             const TTitleRecord& title) {
    return {"put",           platform,  title.Name,  "--cds",    title.CdCount,      "--minutes",
            title.CdMinutes, "--crack", title.Crack, "--format", title.ColourFormat, "--others",
            title.Others};
}
