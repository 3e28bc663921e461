/*
 * Reads the program's command line in two passes that share ParseProgramOptions. The first runs
 * before any Qt object exists: it skips words it does not know, because Qt's options are still
 * among them, and only answers help and version. The second runs after QApplication has removed
 * Qt's options: it is strict, and it makes the chosen data folder the current directory. In each
 * pass, every word is first offered to the data folder options, then checked against --help and
 * --version.
 */
#include "app/program_options.h"

#include <iostream>

#include "ui/main/app_info.h"

namespace {

constexpr int ExitUsage = 2;

std::vector<std::string> Words(int argc, char* argv[]) {
    // Skips argv[0], the program's name; std::min keeps an argc of 0 from starting past the end,
    // giving an empty list.
    return {argv + std::min(argc, 1), argv + argc};
}

std::string ProgramHelp() {
    return std::string(
               "Usage: discotario [OPTION]\n"
               "Discotario keeps the catalogue of your CDs and DVDs. It works in the\n"
               "current directory unless an option chooses another data folder.\n\n"
               "Options:\n") +
           DataFolderOptionsHelp +
           "  --help           show this help\n"
           "  --version        print the version\n"
           "Qt's own options (-platform, -style...) are accepted as well.\n";
}

}  // namespace

TProgramOptions ParseProgramOptions(const std::vector<std::string>& words, bool skipOthers) {
    TProgramOptions options;
    for (std::size_t i = 0; i < words.size();) {
        // The return value counts the words the folder option consumed; zero means word i is not a
        // folder option, so it falls through to the checks below.
        if (const std::size_t taken = TakeDataFolderOption(words, i, options.Folder)) {
            i += taken;
            continue;
        }
        if (words[i] == "--help") {
            options.Help = true;
        } else if (words[i] == "--version") {
            options.Version = true;
        } else if (!skipOthers) {
            // A word starting with '-' is reported as an unknown option, any other word as a stray
            // argument, e.g. "-x" gives "Unknown option -x".
            throw TDataFolderOptionError(
                (words[i].starts_with('-') ? "Unknown option " : "Unexpected argument ") +
                words[i]);
        }
        ++i;
    }
    return options;
}

std::optional<int> AnswerOnTerminal(int argc, char* argv[]) {
    TProgramOptions options;
    try {
        options = ParseProgramOptions(Words(argc, argv), true);
    } catch (const TDataFolderOptionError&) {
        return std::nullopt;  // told once Qt's options are out of the way
    }
    // Help is checked first, so a line holding both --help and --version prints only the help.
    if (options.Help) {
        std::cout << ProgramHelp() << std::flush;
        return 0;
    }
    if (options.Version) {
        std::cout << "discotario " << ApplicationVersion().toStdString() << std::endl;
        return 0;
    }
    return std::nullopt;
}

std::optional<int> EnterChosenDataFolder(int argc, char* argv[]) {
    try {
        EnterDataFolder(ParseProgramOptions(Words(argc, argv), false).Folder);
        return std::nullopt;
    } catch (const TDataFolderOptionError& error) {
        std::cerr << "discotario: " << error.what() << "\nTry \"discotario --help\".\n";
    } catch (const TDataFolderError& error) {
        std::cerr << "discotario: " << error.what() << '\n';
    }
    // Both kinds of error return status 2; only an option error adds the hint to run --help.
    return ExitUsage;
}
