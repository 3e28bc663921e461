#pragma once

// The rules of the profile files the catalogue is kept in ("[section]" lines,
// "key=value" lines), as the Windows profile functions read and write them:
// section and key names compared without regard to letter case, the first of
// duplicated sections and keys found, blanks around names and values ignored.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/title_record.h"

inline constexpr std::string_view ListSection = "Lista";

std::string_view TrimBlanks(std::string_view text);

// What reading a stored value gives: no blanks around it, no enclosing pair
// of quotes.
std::string ReadProfileValue(std::string_view stored);

// The text to store so that reading gives `value` back exactly: the value
// itself, or the value in double quotes when reading would take blanks
// around it or an enclosing pair of quotes away.
std::string StoredProfileValue(std::string_view value);

// The titles a file lists under any of `names` (letter case ignored), in file
// order, each as TProfileIndex::Title reads it. A scan of the file for each
// title found, for a look-up of a few titles where indexing the whole file
// would cost more.
std::vector<TTitleRecord> FindListedTitles(std::string_view bytes,
                                           std::span<const std::string_view> names,
                                           std::string_view defaultText);

// The first title a file lists under `name` (letter case ignored), a missing
// key empty; nothing when it lists no such title.
std::optional<TTitleRecord> FindListedTitle(std::string_view bytes, std::string_view name);

// A whole file parsed once for reading: each section name to the bytes of its
// lines. Views into `bytes`, which must outlive the index.
class TProfileIndex {
  public:
    explicit TProfileIndex(std::string_view bytes);

    // The keys of a section as they stand, in file order.
    std::vector<std::string_view> Keys(std::string_view section) const;

    // The title's five attributes from its section; a missing key gives
    // `defaultText`.
    TTitleRecord Title(std::string_view name, std::string_view defaultText) const;

  private:
    struct TSection {
        std::string_view name;
        std::string_view body;
        std::size_t hash;
    };

    static constexpr std::uint32_t NoSection = UINT32_MAX;

    void CloseLastSection(const char* end);
    void BuildTable();
    std::size_t Probe(std::string_view name, std::size_t hash) const;
    // The body of the first section called `name`, if any.
    std::optional<std::string_view> Body(std::string_view name) const;

    std::vector<TSection> sections_;
    // Open addressing over sections_: one allocation for the whole table,
    // where std::unordered_map makes one per section. bench_store measures
    // the index of a 100,000-title file at 46 ms against 197 ms for
    // std::unordered_map with the same hash and comparison (2 ms against 4
    // at 10,000 titles).
    std::vector<std::uint32_t> slots_;
};

// A whole file as lines, changed by the profile rules one write at a time and
// then written back in one piece with CR LF line ends.
class TProfileText {
  public:
    explicit TProfileText(std::string bytes);

    TProfileText(const TProfileText&) = delete;
    TProfileText& operator=(const TProfileText&) = delete;

    bool Changed() const { return changed_; }
    // The bytes as they were before any change.
    std::string_view Original() const { return original_; }

    void WriteKey(std::string_view section, std::string_view key, std::string_view value);
    void RemoveSection(std::string_view section);
    void RemoveKey(std::string_view section, std::string_view key);

    // For changes of many titles at once, each in one pass over the lines:
    // every section whose name `doomed` accepts removed, every key of
    // `section` it accepts removed, keys added at the end of `section` as
    // WriteKey adds a new key, a new section added at the end of the file.
    using TNameTest = std::function<bool(std::string_view)>;
    void RemoveSectionsWhere(const TNameTest& doomed);
    void RemoveKeysWhere(std::string_view section, const TNameTest& doomed);
    using TKeyValue = std::pair<std::string_view, std::string_view>;
    void AppendKeys(std::string_view section, std::span<const TKeyValue> keys);
    void AppendSection(std::string_view section, std::span<const TKeyValue> keys);

    std::string Bytes() const;

  private:
    std::size_t FindSection(std::string_view section, std::size_t from) const;
    std::size_t SectionEnd(std::size_t header) const;
    std::size_t FindKey(std::string_view key, std::size_t from, std::size_t end) const;
    void Erase(std::size_t from, std::size_t to);
    // The place for a new key at the end of the section starting at `header`.
    std::size_t KeyInsertionPoint(std::size_t header) const;
    std::string_view KeyLine(std::string_view key, std::string_view value);
    std::string_view Own(std::string line);

    const std::string original_;
    std::deque<std::string> made_;         // lines written by this run
    std::vector<std::string_view> lines_;  // into original_ and made_
    bool changed_ = false;
};
