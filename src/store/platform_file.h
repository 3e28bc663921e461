#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/data_folder.h"
#include "store/platform.h"
#include "store/title_change.h"
#include "store/title_record.h"

// False for names the file format cannot hold: empty after trimming blanks,
// "Lista" in any letter case, containing "=" or a control character, or
// starting with "[" or ";".
bool IsStorableName(std::string_view name);

// The edits of a save and of a removal of one title, on a file's text, as
// the methods below make them. RequireStorable throws TInvalidNameError or
// TInvalidValueError for a record WriteTitle refuses.
void RequireStorable(const TTitleRecord& record);
void WriteTitleSteps(TProfileText& text, const TTitleRecord& record);
void DeleteTitleSteps(TProfileText& text, std::string_view name);

// One platform's data file in a data folder, read through its scrambling.
// Every operation reads or replaces the whole file and keeps nothing between
// calls. Reads of a file that cannot be read, or is not data, throw
// TReadError: an empty list would look like a catalogue without titles.
class TPlatformFile {
  public:
    TPlatformFile(const TDataFolder& folder, TPlatform platform);

    std::string Path() const;

    // The keys of section "Lista" as they stand in the file, in file order.
    std::vector<std::string> ListTitles() const;

    // The five attributes of `name`; a missing key gives `defaultText`.
    TTitleRecord ReadTitle(std::string_view name, std::string_view defaultText) const;

    // ListTitles() followed by ReadTitle(name, defaultText) for each name,
    // served by one read and one parse of the file.
    std::vector<TTitleRecord> ReadAllTitles(std::string_view defaultText) const;

    // Titles as ReadAllTitles reads them, and the version of the file read.
    struct TListing {
        std::vector<TTitleRecord> Titles;
        TFileVersion Version;
    };
    // Every title.
    TListing ReadListing(std::string_view defaultText) const;
    // Only the titles listed under one of `names` (letter case ignored), in
    // file order: after a change of those titles alone, all that differs.
    TListing ReadListing(std::span<const std::string_view> names,
                         std::string_view defaultText) const;

    // The seven writes of a title as one replacement of the file. Throws
    // TInvalidNameError for a name IsStorableName refuses, TInvalidValueError
    // for a value holding a line break or another control character but TAB,
    // and TWriteError when the file cannot be read or replaced (with the
    // reason), TFolderBusyError when another run keeps the folder; the file
    // then holds its old content (or, when only flushing its directory
    // failed, the new one).
    void WriteTitle(const TTitleRecord& record);

    // Removes the title's section, then its "Lista" key, as one replacement.
    // Throws TWriteError. A name IsStorableName refuses, or one the file does
    // not hold, changes nothing and writes nothing. Returns what it did.
    TTitleChange DeleteTitle(std::string_view name);

    // DeleteTitle(oldName) then WriteTitle(record) as one atomic replacement,
    // so a failure can never lose the title in between. Returns what it did:
    // adding a title when `oldName` names none (a blank), else an edit.
    TTitleChange ReplaceTitle(std::string_view oldName, const TTitleRecord& record);

    // Puts the titles `change` touched back as they were before, all six
    // fields, in one atomic replacement, once each is found as the change
    // left it (letter case of the name aside). Throws TUndoConflictError,
    // naming the first title that is not, and writes nothing then; throws
    // TWriteError and TFolderBusyError. Returns the file's versions before
    // and after.
    TVersionChange TakeBack(const TTitleChange& change);

    // How many titles ImportTitles added, and how many it put in place of
    // titles of the same name.
    struct TImportCount {
        std::size_t Added = 0;
        std::size_t Replaced = 0;
    };

    // Writes every title, in place of any of the same name (letter case
    // ignored), as one atomic replacement, each value stored so that it reads
    // back exactly. Throws as WriteTitle does, and TInputError for a name
    // given twice; nothing is written then.
    TImportCount ImportTitles(const std::vector<TTitleRecord>& records);

  private:
    TDataText ReadText() const;

    TDataFolder folder_;
    TPlatform platform_;
};

// The order of the main list, the printout and the companion's table: by
// CompareTitleNames of the names, titles of equal names in file order.
void SortByName(std::vector<TTitleRecord>& titles);
