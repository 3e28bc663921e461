// Saves or removes one title in any data file's text, with the edits the
// store makes, and checks what the index then reads: every other title as
// before, in its place; the saved title listed with its fields, the removed
// one gone, and read back alone as a full read gives it; the file still
// readable as data.
//
// Input: a first line "W<name>" (save) or "D<name>" (remove); for a save,
// five more lines give the discs, minutes, crack, colour format and remarks.
// The rest is the file's bytes, taken as the store takes a data file.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "store/cp1252.h"
#include "store/crypt_file.h"
#include "store/data_folder.h"
#include "store/errors.h"
#include "store/platform_file.h"
#include "store/profile_text.h"

namespace {

std::string_view TakeLine(std::string_view& rest) {
    const auto end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    return line;
}

bool SameTitle(std::string_view name, std::string_view other) {
    return Cp1252EqualsIgnoreCase(TrimBlanks(name), TrimBlanks(other));
}

// Every title the file lists as `name`, or every other one, as a full read
// gives them, in file order.
std::vector<TTitleRecord> TitlesListed(const std::string& bytes, std::string_view name,
                                       bool named) {
    const TProfileIndex index(bytes);
    std::vector<TTitleRecord> titles;
    for (const auto listed : index.Keys(ListSection)) {
        if (SameTitle(listed, name) == named) {
            titles.push_back(index.Title(listed, "?"));
        }
    }
    return titles;
}

bool Lists(const std::string& bytes, std::string_view name) {
    for (const auto listed : TProfileIndex(bytes).Keys(ListSection)) {
        if (SameTitle(listed, name)) {
            return true;
        }
    }
    return false;
}

// A value reads back as written unless reading takes something off it:
// surrounding blanks, a pair of quotes.
bool ReadsBackAsWritten(const std::string& read, const std::string& written) {
    const bool altered = TrimBlanks(written) != written ||
                         (!written.empty() && (written.front() == '"' || written.front() == '\''));
    return altered || read == written;
}

bool SavedAsWritten(const std::string& bytes, const TTitleRecord& record) {
    const TTitleRecord read = TProfileIndex(bytes).Title(record.Name, "?");
    return ReadsBackAsWritten(read.CdCount, record.CdCount) &&
           ReadsBackAsWritten(read.CdMinutes, record.CdMinutes) &&
           ReadsBackAsWritten(read.Crack, record.Crack) &&
           ReadsBackAsWritten(read.ColourFormat, record.ColourFormat) &&
           ReadsBackAsWritten(read.Others, record.Others);
}

void Require(bool holds, const char* broken) {
    if (!holds) {
        std::fprintf(stderr, "%s\n", broken);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::string_view command = TakeLine(rest);
    if (command.empty() || (command.front() != 'W' && command.front() != 'D')) {
        return 0;
    }
    const bool save = command.front() == 'W';
    TTitleRecord record;
    record.Name = command.substr(1);
    if (save) {
        for (auto* field : {&record.CdCount, &record.CdMinutes, &record.Crack, &record.ColourFormat,
                            &record.Others}) {
            *field = TakeLine(rest);
        }
    }
    static const TCryptFile key;
    const TDataBytes before = ClassifyDataBytes(std::string(rest), key);
    if (before.State == TDataFileState::NotData || !IsStorableName(record.Name)) {
        return 0;
    }
    TProfileText text(before.Plain);
    try {
        if (save) {
            RequireStorable(record);
            WriteTitleSteps(text, record);
        } else {
            DeleteTitleSteps(text, record.Name);
        }
    } catch (const TInputError&) {
        return 0;
    }
    const std::string after = text.Bytes();
    Require(
        TitlesListed(after, record.Name, false) == TitlesListed(before.Plain, record.Name, false),
        "another title changed, moved or was lost");
    // What the main list reads back after a change instead of the whole file.
    const std::string_view name = record.Name;
    Require(FindListedTitles(after, {&name, 1}, "?") == TitlesListed(after, name, true),
            "reading the changed title back differs from a full read");
    Require(Lists(after, record.Name) == save,
            save ? "the saved title is not listed" : "the removed title is still listed");
    Require(!save || SavedAsWritten(after, record), "the saved title reads otherwise");
    Require(ClassifyDataBytes(after, key).State == TDataFileState::Plain,
            "the file is no longer readable as data");
    return 0;
}
