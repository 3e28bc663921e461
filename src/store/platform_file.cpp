/*
 * Reads and edits one platform's catalogue, where titles are listed as keys of the ListSection
 * section and each title's attributes sit in a section named after it. Reads take the text from
 * TDataFolder::ReadText and parse it with TProfileIndex or FindListedTitles. Every edit is a set
 * of TProfileText steps run inside one TDataFolder::Rewrite. The edits that can be undone record,
 * from the text being rewritten, each touched title as it stood before and as reading will give it
 * after. TakeBack checks those records against the file before putting the old titles back.
 */
#include "store/platform_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>

#include "store/collation.h"
#include "store/cp1252.h"
#include "store/data_folder.h"
#include "store/errors.h"
#include "store/profile_text.h"

// Checks the name with IsStorableName, then each of the five attribute values, and throws on the
// first that fails, before any file is touched.
void RequireStorable(const TTitleRecord& record) {
    if (!IsStorableName(record.Name)) {
        throw TInvalidNameError("Invalid title name: " + record.Name);
    }
    for (const auto* value : {&record.CdCount, &record.CdMinutes, &record.Crack,
                              &record.ColourFormat, &record.Others}) {
        // A line break would end the value's line; any other control
        // character but TAB would make the whole file unreadable as data.
        if (std::any_of(value->begin(), value->end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; })) {
            throw TInvalidValueError("Invalid value: " + *value);
        }
    }
}

// A title's keys in the order the entry dialog writes them.
std::array<TProfileText::TKeyValue, 6> TitleKeys(const TTitleRecord& record) {
    // Nombre repeats the section name inside the section. The attribute keys follow the dialog's
    // order, which differs from the order TitleFromBody reads them in; reading matches each line
    // by its key, so the order does not matter there.
    return {{{"Nombre", record.Name},
             {"Categoria", record.CdCount},
             {"Desarrollador", record.ColourFormat},
             {"Comentarios", record.Others},
             {"Parche", record.Crack},
             {"Minutos", record.CdMinutes}}};
}

// Lists the name in ListSection with an empty value, then writes each key into the title's own
// section. WriteKey creates that section on first use and replaces a key already there, so an
// existing title is overwritten in place.
void WriteTitleSteps(TProfileText& text, const TTitleRecord& record) {
    text.WriteKey(ListSection, record.Name, "");
    for (const auto& [key, value] : TitleKeys(record)) {
        text.WriteKey(record.Name, key, value);
    }
}

// The record as it must be written for reading to give it back.
TTitleRecord StoredForm(TTitleRecord record) {
    // The name is left alone. A value whose plain reading would change it, such as one with blanks
    // at its ends that reading would trim, gets wrapped in quotes and so reads back whole.
    for (auto* value : {&record.CdCount, &record.CdMinutes, &record.Crack, &record.ColourFormat,
                        &record.Others}) {
        *value = StoredProfileValue(*value);
    }
    return record;
}

// Nothing to remove for a name the format cannot hold: a blank name, which
// every save of a new title deletes, must leave every title in place.
void DeleteTitleSteps(TProfileText& text, std::string_view name) {
    if (IsStorableName(name)) {
        text.RemoveSection(name);
        text.RemoveKey(ListSection, name);
    }
}

namespace {

// What reading a title gives once `record` is written.
TTitleRecord ReadBack(TTitleRecord record) {
    // Mirrors a read: the name is trimmed of blanks, and each value is trimmed and stripped of one
    // pair of matching quotes. This way a change's After compares equal to what FindListedTitle
    // later finds.
    record.Name = std::string(TrimBlanks(record.Name));
    for (auto* value : {&record.CdCount, &record.CdMinutes, &record.Crack, &record.ColourFormat,
                        &record.Others}) {
        *value = ReadProfileValue(*value);
    }
    return record;
}

// Equal records, the names compared as the file compares them.
bool SameTitle(const std::optional<TTitleRecord>& a, const std::optional<TTitleRecord>& b) {
    // Both absent counts as the same title, and one absent as different.
    if (!a || !b) {
        return !a && !b;
    }
    // Giving a copy of `a` the name of `b` lets the record's own comparison check the five values,
    // while the names are compared ignoring letter case.
    TTitleRecord aNamedAsB = *a;
    aNamedAsB.Name = b->Name;
    return Cp1252EqualsIgnoreCase(a->Name, b->Name) && aNamedAsB == *b;
}

}  // namespace

bool IsStorableName(std::string_view name) {
    // The control-character test covers the whole name, blanks included, while the other tests
    // look at the trimmed name, so " lista " is refused like the list section's own name.
    const auto trimmed = TrimBlanks(name);
    const bool hasControl = std::any_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    return !trimmed.empty() && !hasControl && !Cp1252EqualsIgnoreCase(trimmed, ListSection) &&
           trimmed.find('=') == std::string_view::npos && trimmed.front() != '[' &&
           trimmed.front() != ';';
}

TPlatformFile::TPlatformFile(const TDataFolder& folder, TPlatform platform)
    : folder_(folder), platform_(platform) {}

std::string TPlatformFile::Path() const {
    return folder_.PathOf(platform_);
}

TDataText TPlatformFile::ReadText() const {
    return folder_.ReadText(platform_);
}

std::vector<std::string> TPlatformFile::ListTitles() const {
    // When ReadText gives no text, the empty string parses to no sections and so to no titles.
    const std::string bytes = ReadText().Text.value_or("");
    const auto keys = TProfileIndex(bytes).Keys(ListSection);
    return std::vector<std::string>(keys.begin(), keys.end());
}

TTitleRecord TPlatformFile::ReadTitle(std::string_view name, std::string_view defaultText) const {
    const std::string bytes = ReadText().Text.value_or("");
    return TProfileIndex(bytes).Title(name, defaultText);
}

std::vector<TTitleRecord> TPlatformFile::ReadAllTitles(std::string_view defaultText) const {
    return ReadListing(defaultText).Titles;
}

// Parses once into a TProfileIndex and looks each listed name up in its hash table, rather than
// scanning the text once per title. The version comes from the same read as the bytes, so it
// describes exactly the text the titles came from.
TPlatformFile::TListing TPlatformFile::ReadListing(std::string_view defaultText) const {
    TDataText read = ReadText();
    // The index holds views into `bytes`, so `bytes` must outlive it; both live until the function
    // returns.
    const std::string bytes = std::move(read.Text).value_or("");
    const TProfileIndex index(bytes);
    const auto names = index.Keys(ListSection);
    TListing listing{{}, read.Version};
    listing.Titles.reserve(names.size());
    for (const auto name : names) {
        listing.Titles.push_back(index.Title(name, defaultText));
    }
    return listing;
}

// Scans the text instead of indexing it, which suits the few titles wanted here. The names are
// matched to the list keys ignoring letter case and the blanks around them.
TPlatformFile::TListing TPlatformFile::ReadListing(std::span<const std::string_view> names,
                                                   std::string_view defaultText) const {
    TDataText read = ReadText();
    const std::string bytes = std::move(read.Text).value_or("");
    return {FindListedTitles(bytes, names, defaultText), read.Version};
}

void TPlatformFile::WriteTitle(const TTitleRecord& record) {
    // The checks come before Rewrite, so a refused record leaves the file untouched.
    RequireStorable(record);
    folder_.Rewrite(platform_, [&](TProfileText& text) { WriteTitleSteps(text, record); });
}

TTitleChange TPlatformFile::DeleteTitle(std::string_view name) {
    // The title is named as trimmed. For a name that cannot be stored, the change is returned with
    // empty steps and versions and the file untouched.
    TTitleChange change{TChangeKind::Delete, platform_, std::string(TrimBlanks(name)), {}, {}};
    if (!IsStorableName(name)) {
        return change;
    }
    // The step is filled inside the rewrite from text.Original(), the bytes the rewrite started
    // from. Its Before is therefore the title as it stood in the very content being replaced.
    change.Versions = folder_.Rewrite(platform_, [&](TProfileText& text) {
        change.Steps = {{change.Title, FindListedTitle(text.Original(), name), std::nullopt}};
        DeleteTitleSteps(text, name);
    });
    return change;
}

TTitleChange TPlatformFile::ReplaceTitle(std::string_view oldName, const TTitleRecord& record) {
    RequireStorable(record);
    // A blank or otherwise unstorable old name means nothing is to be replaced, as when a new
    // title is saved.
    const bool adding = !IsStorableName(oldName);
    TTitleChange change{adding ? TChangeKind::Add : TChangeKind::Edit,
                        platform_,
                        std::string(TrimBlanks(record.Name)),
                        {},
                        {}};
    change.Versions = folder_.Rewrite(platform_, [&](TProfileText& text) {
        const std::string_view before = text.Original();
        // A rename records the old name's removal as its own step. When the two names differ only
        // in letter case, one step covers both, since the file treats them as one title.
        if (!adding && !Cp1252EqualsIgnoreCase(TrimBlanks(oldName), change.Title)) {
            change.Steps.push_back(
                {std::string(TrimBlanks(oldName)), FindListedTitle(before, oldName), std::nullopt});
        }
        // The new name's Before is whatever title of that name already stood in the file, possibly
        // another title being overwritten. Taking the change back therefore restores that title
        // too.
        change.Steps.push_back(
            {change.Title, FindListedTitle(before, record.Name), ReadBack(record)});
        // Deleting before writing means the title's section is rebuilt afresh at the end of the
        // text rather than merged with its old keys. An unstorable old name deletes nothing.
        DeleteTitleSteps(text, oldName);
        WriteTitleSteps(text, record);
    });
    return change;
}

TVersionChange TPlatformFile::TakeBack(const TTitleChange& change) {
    // Every step is checked before any line changes, so a conflict throws out of the rewrite with
    // nothing edited. A title edited or removed since the change no longer matches its After.
    return folder_.Rewrite(platform_, [&](TProfileText& text) {
        for (const TTitleStep& step : change.Steps) {
            if (!SameTitle(FindListedTitle(text.Original(), step.Name), step.After)) {
                throw TUndoConflictError(step.Name);
            }
        }
        // All the names are removed before any old title is written back, so no later step's
        // deletion can remove a title just restored.
        for (const TTitleStep& step : change.Steps) {
            DeleteTitleSteps(text, step.Name);
        }
        for (const TTitleStep& step : change.Steps) {
            if (step.Before) {
                // Before holds values as they were read, so StoredForm quotes those that need it
                // to read back unchanged.
                WriteTitleSteps(text, StoredForm(*step.Before));
            }
        }
    });
}

// Validates and converts every record before the rewrite, so a bad or repeated name throws with
// nothing written. `names` holds views of the records' trimmed names, which live for the whole
// call, compared ignoring letter case.
TPlatformFile::TImportCount TPlatformFile::ImportTitles(const std::vector<TTitleRecord>& records) {
    using TNameSet =
        std::unordered_set<std::string_view, TCp1252IgnoreCaseHash, TCp1252IgnoreCaseEqual>;
    TNameSet names;
    std::vector<TTitleRecord> stored;
    stored.reserve(records.size());
    for (const TTitleRecord& record : records) {
        RequireStorable(record);
        // The insert reports false for a name already seen, so "Tetris" and " tetris" in one
        // import throw.
        if (!names.insert(TrimBlanks(record.Name)).second) {
            throw TInputError("Title name given twice: " + record.Name);
        }
        stored.push_back(StoredForm(record));
    }
    TImportCount count;
    folder_.Rewrite(platform_, [&](TProfileText& text) {
        TNameSet replaced;
        // Matches each list key against the imported names, and the comma expression records the
        // matched name in `replaced` while still answering true.
        const auto imported = [&](std::string_view name) {
            const auto found = names.find(name);
            return found != names.end() && (replaced.insert(*found), true);
        };
        text.RemoveKeysWhere(ListSection, imported);
        // Sections are removed by name whether listed or not, so an unlisted section of an
        // imported name is replaced too.
        text.RemoveSectionsWhere([&](std::string_view name) { return names.contains(name); });
        std::vector<TProfileText::TKeyValue> listed;
        listed.reserve(stored.size());
        for (const TTitleRecord& record : stored) {
            listed.emplace_back(record.Name, "");
        }
        // The new keys go after the list section's existing keys, and each title gets a fresh
        // section at the end of the text.
        text.AppendKeys(ListSection, listed);
        for (const TTitleRecord& record : stored) {
            text.AppendSection(record.Name, TitleKeys(record));
        }
        // Replaced counts distinct names: importing three titles, one of them already listed,
        // gives Replaced 1 and Added 2.
        count.Replaced = replaced.size();
        count.Added = stored.size() - count.Replaced;
    });
    return count;
}

namespace {

// A title's place in the name order: the first bytes of its sort key, read as
// one number, decide most comparisons without reading the key itself.
struct TSortEntry {
    // The first eight key bytes, first byte highest, with zeros after a shorter key, so comparing
    // heads as numbers agrees with comparing those bytes in order.
    std::uint64_t head;
    std::string_view key;
    std::size_t position;

    // For example, the key "ab" gives the head 0x6162000000000000.
    TSortEntry(std::string_view sortKey, std::size_t titlePosition)
        : head(0), key(sortKey), position(titlePosition) {
        for (std::size_t byte = 0; byte < sizeof head; ++byte) {
            head = head << 8 | (byte < key.size() ? static_cast<unsigned char>(key[byte]) : 0u);
        }
    }

    // Equal heads, as for keys sharing their first eight bytes, leave the decision to the whole
    // keys.
    bool operator<(const TSortEntry& other) const {
        return head != other.head ? head < other.head : key < other.key;
    }
};

}  // namespace

void SortByName(std::vector<TTitleRecord>& titles) {
    // The keys are built once into one buffer, so the sort reads neighbouring
    // memory rather than names scattered over the heap.
    std::size_t room = 0;
    // The buffer is sized by the largest key each name can give; WriteTitleSortKey writes a key at
    // `start` and returns the end of what it wrote.
    for (const auto& title : titles) {
        room += MaxTitleSortKeySize(title.Name.size());
    }
    auto keys = std::make_unique_for_overwrite<char[]>(room);
    std::vector<TSortEntry> order;
    order.reserve(titles.size());
    char* end = keys.get();
    for (std::size_t i = 0; i < titles.size(); ++i) {
        char* const start = end;
        end = WriteTitleSortKey(start, titles[i].Name);
        order.emplace_back(std::string_view(start, static_cast<std::size_t>(end - start)), i);
    }
    // The stable sort keeps titles of equal keys in file order.
    std::stable_sort(order.begin(), order.end());
    // Only the positions are needed from here on; the records need the room.
    keys.reset();
    // Moving each record once is several times faster than moving six
    // strings at every step of the sort.
    std::vector<TTitleRecord> sorted;
    sorted.reserve(titles.size());
    for (const auto& entry : order) {
        sorted.push_back(std::move(titles[entry.position]));
    }
    titles = std::move(sorted);
}
