// discotario-cli: the catalogue's data files of the current directory (or of
// the folder its options choose), read and written from a shell with the
// same rules as the program, whether the program is open (files plain) or
// closed (files scrambled). Text in and out is UTF-8; the files stay
// Windows-1252.

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <iostream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "output/export_page.h"
#include "store/cp1252.h"
#include "store/crypt_file.h"
#include "store/data_folder.h"
#include "store/data_folder_choice.h"
#include "store/errors.h"
#include "store/folder_copies.h"
#include "store/platform.h"
#include "store/platform_file.h"
#include "store/posix_file.h"
#include "store/title_csv.h"

namespace {

// Statuses main returns: status 1 also covers standard output failing at the end, status 2 covers
// every input-side error caught in Execute.
constexpr int ExitSuccess = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

// Bad usage or input: reported with exit status 2, before anything is written.
class TUsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A command's words after parsing: positional arguments in order, and each given option with its
// one value; std::less<> lets Options be searched by string_view without building a string.
struct TCommandLine {
    std::vector<std::string> Arguments;
    std::map<std::string, std::string, std::less<>> Options;
};

// One entry of the command table. Run is called only after ParseCommandLine has checked the
// positional count against MinArguments and MaxArguments, so a Run function indexes Arguments up
// to MinArguments without checking.
struct TCommand {
    std::string_view Name;
    std::string_view Synopsis;
    std::string_view Description;
    std::vector<std::string_view> Options;  // each takes one value
    std::size_t MinArguments;
    std::size_t MaxArguments;
    // Returns the exit status; it reports errors by throwing, and Execute maps each error to a
    // status.
    int (*Run)(const TCommandLine&);
};

// ---- Text and arguments ----

std::string Cp1252Argument(std::string_view utf8) {
    // Utf8ToCp1252 fills `unmappable` with the characters Windows-1252 lacks. No result with an
    // empty `unmappable` therefore means the input was not UTF-8 at all.
    std::string unmappable;
    auto bytes = Utf8ToCp1252(utf8, &unmappable);
    if (!bytes) {
        throw TUsageError(unmappable.empty()
                              ? "Not valid UTF-8: " + std::string(utf8)
                              : "Windows-1252 cannot hold these characters: " + unmappable);
    }
    return *std::move(bytes);
}

// A value stays on its line of the file: no control characters.
std::string ValueArgument(std::string_view utf8) {
    std::string bytes = Cp1252Argument(utf8);
    // Bytes below 0x20 and DEL are refused, tab included, so a stored value also never splits the
    // tab-separated fields that show and table print.
    if (std::any_of(bytes.begin(), bytes.end(),
                    [](unsigned char c) { return c < 0x20 || c == 0x7F; })) {
        throw TUsageError("A value cannot hold control characters: " + std::string(utf8));
    }
    return bytes;
}

TPlatform PlatformArgument(std::string_view utf8) {
    // A platform word that is not valid UTF-8 converts to nothing and matches no platform, so it
    // ends in the unknown-platform error instead of an encoding one.
    const auto bytes = Utf8ToCp1252(utf8);
    // Either spelling of a platform is accepted, its marker code or its entry dialog text, in any
    // letter case; the first platform in AllPlatforms order that matches wins.
    for (TPlatform platform : AllPlatforms) {
        if (bytes && (Cp1252EqualsIgnoreCase(*bytes, MarkerCode(platform)) ||
                      Cp1252EqualsIgnoreCase(*bytes, DialogText(platform)))) {
            return platform;
        }
    }
    throw TUsageError("Unknown platform: " + std::string(utf8) +
                      " (see \"discotario-cli platforms\")");
}

std::string OptionValue(const TCommandLine& line, std::string_view option,
                        std::string_view absent = "") {
    // An option that was not given yields `absent`; put relies on this to store a missing field as
    // empty and to default --replace to a single blank.
    const auto found = line.Options.find(option);
    return found == line.Options.end() ? std::string(absent) : found->second;
}

void PrintFields(const std::vector<std::string_view>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Fields are joined by tabs and converted to UTF-8 one by one; an empty field still keeps
        // its tab, e.g. {"A", "", "B"} prints "A\t\tB", so the column count stays fixed.
        line += (i == 0 ? "" : "\t") + Cp1252ToUtf8(fields[i]);
    }
    std::cout << line << '\n';
}

void PrintRecord(const TTitleRecord& record) {
    PrintFields({record.Name, record.CdCount, record.CdMinutes, record.Crack, record.ColourFormat,
                 record.Others});
}

// The data folder the commands work in, made at first use so that a refused
// scrambler setting is reported like any other input error.
const TDataFolder& Folder() {
    // Built on the first call, which comes from inside a command's Run, after Execute has entered
    // the chosen folder. If the constructor throws, the static stays unbuilt and the exception
    // reaches Execute's handlers.
    static const TDataFolder folder;
    return folder;
}

TPlatformFile PlatformFileArgument(std::string_view utf8) {
    return Folder().File(PlatformArgument(utf8));
}

// ---- Commands ----

int RunPlatforms(const TCommandLine&) {
    for (TPlatform platform : AllPlatforms) {
        PrintFields({MarkerCode(platform), DialogText(platform), DataFileName(platform)});
    }
    return ExitSuccess;
}

int RunList(const TCommandLine& line) {
    // Names are printed in the order ListTitles gives them; unlike table, they are not sorted.
    for (const std::string& name : PlatformFileArgument(line.Arguments[0]).ListTitles()) {
        std::cout << Cp1252ToUtf8(name) << '\n';
    }
    return ExitSuccess;
}

int RunShow(const TCommandLine& line) {
    const TPlatformFile file = PlatformFileArgument(line.Arguments[0]);
    // Passes an empty text for missing fields, so show prints empty columns where table prints "No
    // encontrado!".
    PrintRecord(file.ReadTitle(Cp1252Argument(line.Arguments[1]), ""));
    return ExitSuccess;
}

// Every title in the main list's order, `missing` for a missing field.
std::vector<TTitleRecord> SortedTitles(TPlatform platform, std::string_view missing) {
    // ReadAllTitles gives the file's order; SortByName turns it into the order that table, csv,
    // export and find all share.
    std::vector<TTitleRecord> records = Folder().File(platform).ReadAllTitles(missing);
    SortByName(records);
    return records;
}

// Every title as the main list shows it.
std::vector<TTitleRecord> ListedTitles(TPlatform platform) {
    // The text the main list shows for a field the file lacks; only table and export use it, while
    // csv and find pass an empty text.
    return SortedTitles(platform, "No encontrado!");
}

int RunTable(const TCommandLine& line) {
    for (const TTitleRecord& record : ListedTitles(PlatformArgument(line.Arguments[0]))) {
        PrintRecord(record);
    }
    return ExitSuccess;
}

int RunExport(const TCommandLine& line) {
    const TPlatform platform = PlatformArgument(line.Arguments[0]);
    // The page is built from exactly the records table prints, missing fields included, and the
    // file at the second argument is written by WriteExportFile.
    WriteExportFile(line.Arguments[1],
                    BuildExportPage(ExportTexts(platform), ListedTitles(platform)));
    return ExitSuccess;
}

int RunCsv(const TCommandLine& line) {
    std::cout << TitlesToCsv(SortedTitles(PlatformArgument(line.Arguments[0]), ""));
    return ExitSuccess;
}

std::string ReadInput(const std::string& file) {
    if (file == "-") {
        // "-" reads standard input to its end as raw bytes, with no line translation.
        return std::string(std::istreambuf_iterator<char>(std::cin), {});
    }
    try {
        if (auto bytes = ReadFileIfPresent(file)) {
            return *std::move(bytes);
        }
    } catch (const TReadError& error) {
        // A file that cannot be read is treated as bad input, status 2, and not as a store failure
        // with status 1.
        throw TUsageError(error.what());
    }
    // ReadFileIfPresent gives nothing for an absent file; that case gets its own message.
    throw TUsageError("Cannot open " + file);
}

int RunImport(const TCommandLine& line) {
    TPlatformFile file = PlatformFileArgument(line.Arguments[0]);
    // The CSV is parsed by TitlesFromCsv before ImportTitles is called, so a refused row throws
    // before the data file is touched; the count separates new titles from titles replaced by
    // name.
    const auto count = file.ImportTitles(TitlesFromCsv(ReadInput(line.Arguments[1])));
    std::cout << count.Added << " added, " << count.Replaced << " replaced\n";
    return ExitSuccess;
}

int RunFind(const TCommandLine& line) {
    const std::string text = Cp1252Argument(line.Arguments[0]);
    bool found = false;
    for (TPlatform platform : AllPlatforms) {
        for (const TTitleRecord& record : SortedTitles(platform, "")) {
            if (Cp1252ContainsIgnoreCase(record.Name, text)) {
                PrintFields({MarkerCode(platform), record.Name});
                found = true;
            }
        }
    }
    // Status 1 when no title on any platform matched, so a script can test for a match by the
    // status alone.
    return found ? ExitSuccess : ExitFailure;
}

int RunPut(const TCommandLine& line) {
    TPlatformFile file = PlatformFileArgument(line.Arguments[0]);
    TTitleRecord record;
    // Every field goes through ValueArgument, so a control character in any one of them is refused
    // before the file is opened for writing.
    record.Name = ValueArgument(line.Arguments[1]);
    record.CdCount = ValueArgument(OptionValue(line, "--cds"));
    record.CdMinutes = ValueArgument(OptionValue(line, "--minutes"));
    record.Crack = ValueArgument(OptionValue(line, "--crack"));
    record.ColourFormat = ValueArgument(OptionValue(line, "--format"));
    record.Others = ValueArgument(OptionValue(line, "--others"));
    // Without --replace, OLD is a single blank, the value the help describes as removing no title;
    // the removal and the write form one change in ReplaceTitle.
    file.ReplaceTitle(Cp1252Argument(OptionValue(line, "--replace", " ")), record);
    return ExitSuccess;
}

int RunDelete(const TCommandLine& line) {
    PlatformFileArgument(line.Arguments[0]).DeleteTitle(Cp1252Argument(line.Arguments[1]));
    return ExitSuccess;
}

int RunSnapshots(const TCommandLine&) {
    // Each copy is printed with its data file names joined by ", ", or "no data files" when it
    // holds none.
    for (const TFolderCopy& copy : TFolderCopies(Folder()).List()) {
        std::string files;
        for (TPlatform platform : copy.Platforms) {
            files += (files.empty() ? "" : ", ") + std::string(DataFileName(platform));
        }
        std::cout << copy.Name << '\t' << (files.empty() ? "no data files" : files) << '\n';
    }
    return ExitSuccess;
}

int RunRestore(const TCommandLine& line) {
    std::vector<TPlatform> platforms;
    // Arguments[0] names the copy; each later word must be a platform, and all of them are checked
    // before Restore touches any file.
    for (auto word = line.Arguments.begin() + 1; word != line.Arguments.end(); ++word) {
        platforms.push_back(PlatformArgument(*word));
    }
    if (platforms.empty()) {
        // Naming no platform restores every platform in AllPlatforms.
        platforms.assign(AllPlatforms.begin(), AllPlatforms.end());
    }
    // The current time goes to Restore, which uses it for the copy that keeps the present files;
    // its returned name is printed so that restoring it undoes this restore.
    const std::string kept =
        TFolderCopies(Folder()).Restore(line.Arguments[0], platforms, std::time(nullptr));
    std::cout << "The files as they were are kept in copy " << kept << '\n';
    return ExitSuccess;
}

// A failure goes to standard error and fails the command; a file left as it
// was because it is already as asked is said on standard output.
struct TScramblerReport {
    // Starts at success; any call to Fail sets it to failure for the rest of the run, while
    // AlreadyScrambled leaves it as it is.
    int Status = ExitSuccess;

    void Fail(const std::string& message) {
        std::cerr << message << '\n';
        Status = ExitFailure;
    }
    void AlreadyScrambled(const std::string& path) { std::cout << path << ": already scrambled\n"; }
};

// The six data files, as at the program's start and close, where a missing
// file, or a plain one at start, is normal.
int RunOverDataFiles(bool scramble) {
    TScramblerReport report;
    const auto outcomes = scramble ? Folder().ScrambleAll() : Folder().UnscrambleAll();
    for (const TDataFileOutcome& outcome : outcomes) {
        // A non-empty Failure marks a file that could not be handled; the loop goes on with the
        // remaining files, and the status becomes 1.
        if (!outcome.Failure.empty()) {
            report.Fail(outcome.Failure + "; left unchanged");
        } else if (scramble && !outcome.Changed && outcome.State != TDataFileState::Missing) {
            report.AlreadyScrambled(std::string(DataFileName(outcome.Platform)));
        }
    }
    return report.Status;
}

// Named files report every outcome but success. Each run holds the lock of
// the file's folder, so that it cannot undo a change the program or another
// command makes to the same file meanwhile.
int RunOverNamedFiles(const std::vector<std::string>& paths, bool scramble) {
    TScramblerReport report;
    // One copy of the folder's key, whose Infile and Outfile are pointed at each path in turn, so
    // every file is rewritten in place with the same key.
    TCryptFile cryp = Folder().Key();
    for (const std::string& path : paths) {
        // The lock lives only for one loop pass, so it is released before the next path's folder
        // is locked; LockTimeout bounds each wait.
        const TFolderLock lock(DirectoryOf(path), TDataFolder::LockTimeout);
        cryp.Infile = cryp.Outfile = path;
        // Declined and Failed both take their reason from Failure(); every outcome except Done and
        // AlreadyScrambled makes the run fail with status 1.
        switch (scramble ? cryp.Scramble() : cryp.Unscramble()) {
            case TCryptResult::Done:
                break;
            case TCryptResult::AlreadyScrambled:
                report.AlreadyScrambled(path);
                break;
            case TCryptResult::NoSource:
                report.Fail("Cannot open " + path);
                break;
            case TCryptResult::NotScrambled:
                report.Fail(path + " is not scrambled with this key; left unchanged");
                break;
            case TCryptResult::Declined:
            case TCryptResult::Failed:
                report.Fail(cryp.Failure() + "; left unchanged");
                break;
        }
    }
    return report.Status;
}

int RunScramble(const TCommandLine& line) {
    // With no FILE words the folder's data files are processed, where missing or plain files are
    // quiet; named files go through the stricter per-path reporting.
    return line.Arguments.empty() ? RunOverDataFiles(true)
                                  : RunOverNamedFiles(line.Arguments, true);
}

int RunUnscramble(const TCommandLine& line) {
    return line.Arguments.empty() ? RunOverDataFiles(false)
                                  : RunOverNamedFiles(line.Arguments, false);
}

const std::vector<TCommand>& Commands() {
    // The table's order is the order of the overall help. MinArguments and MaxArguments bound the
    // positional words only, with SIZE_MAX meaning no upper bound. Options are listed by command,
    // each taking exactly one value.
    static const std::vector<TCommand> commands = {
        {"platforms",
         "",
         "One line per platform: marker code, entry dialog text, data file.",
         {},
         0,
         0,
         RunPlatforms},
        {"list",
         "PLATFORM",
         "The platform's titles as the file lists them, one a line.",
         {},
         1,
         1,
         RunList},
        {"show",
         "PLATFORM NAME",
         "One title's six fields, tab-separated: name, discs, minutes, crack, colour format,\n"
         "remarks. Missing fields are empty.",
         {},
         2,
         2,
         RunShow},
        {"table",
         "PLATFORM",
         "Every title as the main list shows it: sorted by name, six fields tab-separated,\n"
         "\"No encontrado!\" for a missing field.",
         {},
         1,
         1,
         RunTable},
        {"export",
         "PLATFORM FILE",
         "Writes the platform's list as the program's web page to FILE, replacing it.",
         {},
         2,
         2,
         RunExport},
        {"find",
         "TEXT",
         "Every title whose name holds TEXT, letter case ignored, on every platform: its\n"
         "marker code and name, tab-separated, platforms in the order of \"platforms\", names\n"
         "in the list's order. Exit status 1 when none is found.",
         {},
         1,
         1,
         RunFind},
        {"csv",
         "PLATFORM",
         "The platform's titles as CSV for a spreadsheet, on standard output: UTF-8, commas,\n"
         "CR LF, the list's captions as header row, titles in the list's order, a missing\n"
         "field empty.",
         {},
         1,
         1,
         RunCsv},
        {"import",
         "PLATFORM FILE",
         "Reads titles from CSV (FILE, or standard input for -), as \"csv\" writes it or a\n"
         "spreadsheet saves it: a header row naming columns by the list's captions in any\n"
         "order (a missing one is empty), UTF-8 with or without byte order mark. Each row\n"
         "becomes a title, in place of one of the same name (letter case ignored). Every\n"
         "row is checked first: a refused one is named by its line, exit status 2, and\n"
         "nothing is written. Otherwise one atomic change; says how many titles were added\n"
         "and replaced.",
         {},
         2,
         2,
         RunImport},
        {"put",
         "PLATFORM NAME [--cds V] [--minutes V] [--crack V] [--format V] [--others V] "
         "[--replace OLD]",
         "Saves a title as the entry dialog does: removes OLD (by default none), then writes\n"
         "NAME with the given fields; a field not given is stored empty. One atomic change.",
         {"--cds", "--minutes", "--crack", "--format", "--others", "--replace"},
         2,
         2,
         RunPut},
        {"delete", "PLATFORM NAME", "Removes a title.", {}, 2, 2, RunDelete},
        {"snapshots",
         "",
         "The copies of the data files in the folder \"copias\", oldest first, one a line:\n"
         "its name (AAAA-MM-DD_HHMMSS, when it was made), a tab, the data files it holds.\n"
         "The program keeps one a day, made as it starts, and the last 14 of them.",
         {},
         0,
         0,
         RunSnapshots},
        {"restore",
         "COPY [PLATFORM...]",
         "Puts back the data files of COPY (see \"snapshots\") for each PLATFORM, all six\n"
         "when none is named; a file the copy does not hold is removed, as it was then.\n"
         "First keeps the files as they are as a copy of their own, and names it, so\n"
         "that restoring that copy takes the restore back.",
         {},
         1,
         SIZE_MAX,
         RunRestore},
        {"scramble",
         "[FILE...]",
         "Scrambles each FILE in place; without FILE the six data files, as the program\n"
         "does when it closes. A file already scrambled is left as it is, and said so.",
         {},
         0,
         SIZE_MAX,
         RunScramble},
        {"unscramble",
         "[FILE...]",
         "Unscrambles each FILE in place; without FILE the six data files, as the program\n"
         "does when it starts. A data file that is plain is left as it is; a named file\n"
         "not scrambled with this key, or a data file that is not catalogue text, fails.",
         {},
         0,
         SIZE_MAX,
         RunUnscramble},
    };
    return commands;
}

// ---- Usage ----

// The command with its arguments: "list PLATFORM".
std::string Invocation(const TCommand& command) {
    // Joins name and synopsis with one blank, e.g. "delete" and "PLATFORM NAME" give "delete
    // PLATFORM NAME"; an empty synopsis adds no trailing blank.
    return std::string(command.Name) +
           (command.Synopsis.empty() ? "" : " " + std::string(command.Synopsis));
}

std::string CommandUsage(const TCommand& command) {
    return "Usage: discotario-cli " + Invocation(command) + "\n";
}

std::string OverallHelp() {
    std::string help =
        "Usage: discotario-cli [OPTION] COMMAND [ARGUMENTS]\n"
        "Reads and writes Discotario's data files in the current directory, scrambled\n"
        "(the program closed) or not (the program open).\n\nCommands:\n";
    // One line per command, in table order, built from the same Invocation text as each command's
    // usage line.
    for (const TCommand& command : Commands()) {
        help += "  " + Invocation(command) + "\n";
    }
    return help + "\nOptions, before the command:\n" + DataFolderOptionsHelp +
           "  --help           describe the commands\n"
           "  --version        print the version\n"
           "\nPLATFORM is a marker code or an entry dialog text (see \"platforms\"), in any\n"
           "letter case. Text is UTF-8. Exit status: 0 success, 1 an operation failed,\n"
           "2 bad usage or input. \"discotario-cli COMMAND --help\" describes one command.\n"
           "\nEach day it starts, before anything else, the program keeps a copy of the data\n"
           "files as they lie at rest in the data folder's subfolder \"copias\", one folder\n"
           "a copy (AAAA-MM-DD_HHMMSS), the last 14 of them: \"snapshots\" lists them,\n"
           "\"restore\" puts one back. Their files are hard links where the file system\n"
           "allows them: never edit a copy's file in place, copy it out first.\n";
}

std::string CommandHelp(const TCommand& command) {
    return CommandUsage(command) + std::string(command.Description) + "\n";
}

const TCommand* FindCommand(std::string_view name) {
    for (const TCommand& command : Commands()) {
        // Command names match exactly, letter case included.
        if (command.Name == name) {
            return &command;
        }
    }
    return nullptr;
}

// "--help" where an option may stand: not as an option's value, nor after
// "--", where it is a name or a file like any other.
bool WantsHelp(const TCommand& command, const std::vector<std::string>& words) {
    // Scanning stops at "--"; after a known option the next word is skipped as its value. E.g. for
    // "put PC N --others --help", --help is the value of --others, so this returns false and the
    // title's remarks become "--help".
    for (std::size_t i = 0; i < words.size() && words[i] != "--"; ++i) {
        if (words[i] == "--help") {
            return true;
        }
        if (std::find(command.Options.begin(), command.Options.end(), words[i]) !=
            command.Options.end()) {
            ++i;
        }
    }
    return false;
}

TCommandLine ParseCommandLine(const TCommand& command, const std::vector<std::string>& words) {
    TCommandLine line;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // A word without a leading "--" is positional even when it starts with one dash, so "-"
        // for import's standard input passes as an argument.
        if (optionsEnded || !word.starts_with("--")) {
            line.Arguments.push_back(word);
        } else if (word == "--") {
            // After "--", every word is positional, e.g. a title name that itself begins with
            // "--".
            optionsEnded = true;
        } else if (std::find(command.Options.begin(), command.Options.end(), word) ==
                   command.Options.end()) {
            throw TUsageError("Unknown option " + word);
        } else if (i + 1 == words.size()) {
            throw TUsageError("Option " + word + " needs a value");
        } else if (!line.Options.emplace(word, words[++i]).second) {
            throw TUsageError("Option " + word + " given twice");
        }
    }
    // Counted only after all words are read, so an unknown option is reported before a wrong
    // count; with SIZE_MAX as the maximum, "Too many arguments" cannot occur.
    if (line.Arguments.size() < command.MinArguments ||
        line.Arguments.size() > command.MaxArguments) {
        throw TUsageError(line.Arguments.size() < command.MinArguments ? "Missing arguments"
                                                                       : "Too many arguments");
    }
    return line;
}

// The folder options at the start of `words`, recorded in `folder`; the
// words after them.
std::vector<std::string> TakeFolderOptions(const std::vector<std::string>& words,
                                           TDataFolderChoice& folder) {
    std::size_t first = 0;
    while (first < words.size()) {
        // Stops at the first word that is not a folder option, so folder options count only before
        // the command.
        const std::size_t taken = TakeDataFolderOption(words, first, folder);
        if (taken == 0) {
            break;
        }
        first += taken;
    }
    // std::min keeps the start of the slice no greater than words.size().
    return {words.begin() + std::ptrdiff_t(std::min(first, words.size())), words.end()};
}

int Execute(const std::vector<std::string>& arguments) {
    TDataFolderChoice folder;
    std::vector<std::string> words;
    try {
        // A malformed folder option is a usage error, shown with the overall help.
        words = TakeFolderOptions(arguments, folder);
    } catch (const TDataFolderOptionError& error) {
        std::cerr << error.what() << "\n" << OverallHelp();
        return ExitUsage;
    }
    // No command at all: the help goes to standard error with status 2, since nothing was asked
    // for.
    if (words.empty()) {
        std::cerr << OverallHelp();
        return ExitUsage;
    }
    if (words[0] == "--help") {
        std::cout << OverallHelp();
        return ExitSuccess;
    }
    if (words[0] == "--version") {
        // DISCOTARIO_VERSION is pasted between string literals, so the build must define it as a
        // string literal.
        std::cout << "discotario-cli " DISCOTARIO_VERSION "\n";
        return ExitSuccess;
    }
    const TCommand* command = FindCommand(words[0]);
    if (!command) {
        std::cerr << "Unknown command " << words[0] << "\n" << OverallHelp();
        return ExitUsage;
    }
    const std::vector<std::string> rest(words.begin() + 1, words.end());
    // Checked before parsing, so "COMMAND --help" prints that command's help even when its
    // arguments are missing.
    if (WantsHelp(*command, rest)) {
        std::cout << CommandHelp(*command);
        return ExitSuccess;
    }
    try {
        const TCommandLine line = ParseCommandLine(*command, rest);
        // The folder is entered only after the words have parsed, so a usage error never depends
        // on the folder; Folder() is first built inside Run, in the folder entered here.
        EnterDataFolder(folder);
        return command->Run(line);
    } catch (const TUsageError& error) {
        std::cerr << error.what() << "\n" << CommandUsage(*command);
        return ExitUsage;
    } catch (const TDataFolderError& error) {
        std::cerr << error.what() << '\n';
        return ExitUsage;
    } catch (const TInputError& error) {
        std::cerr << error.what() << '\n';
        return ExitUsage;
    } catch (const TStoreError& error) {
        std::cerr << error.what() << '\n';
        return ExitFailure;
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    // Unties the C++ streams from C stdio; all output here goes through std::cout and std::cerr.
    std::ios::sync_with_stdio(false);
    const int status = Execute(std::vector<std::string>(argv + 1, argv + argc));
    // Flushing and then testing std::cout catches a failed write, such as a closed pipe, and turns
    // an otherwise successful run into status 1.
    std::cout.flush();
    return std::cout ? status : ExitFailure;
}
