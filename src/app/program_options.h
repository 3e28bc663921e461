#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/data_folder_choice.h"

// The program's own command line: the data folder options, --help and
// --version. Qt takes its own options (-platform, -style...) out of the
// command line when the application object is made.
struct TProgramOptions {
    TDataFolderChoice Folder;
    bool Help = false;
    bool Version = false;
};

// Reads the words after the program's name. A word that is not one of the
// program's options throws TDataFolderOptionError, unless `skipOthers` (Qt's
// options are still among the words).
TProgramOptions ParseProgramOptions(const std::vector<std::string>& words, bool skipOthers);

// Before the application object exists, so that they need no display:
// prints the help or the version when the command line asks for it and
// returns the exit status; otherwise nothing.
std::optional<int> AnswerOnTerminal(int argc, char* argv[]);

// Once Qt has taken its options out of the command line: makes the chosen
// data folder the current directory, or says why it cannot on the standard
// error and returns the exit status 2. Nothing of the program has started.
std::optional<int> EnterChosenDataFolder(int argc, char* argv[]);
