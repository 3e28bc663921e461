#include "store/platform_file.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

#include "store/atomic_file.h"
#include "store/collation.h"
#include "store/cp1252.h"
#include "store/errors.h"

namespace {

constexpr std::string_view ListSection = "Lista";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Splits the first line off `rest`. Lines end in CR LF, or in LF alone in
// files edited by hand.
std::string_view TakeLine(std::string_view& rest) {
    const auto newline = rest.find('\n');
    std::string_view line = rest.substr(0, newline);
    rest.remove_prefix(newline == std::string_view::npos ? rest.size() : newline + 1);
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

// The name of a section header line ("[name]"), up to its last "]".
std::optional<std::string_view> HeaderName(std::string_view line) {
    line = TrimBlanks(line);
    if (line.empty() || line.front() != '[') {
        return std::nullopt;
    }
    const auto close = line.rfind(']');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    return TrimBlanks(line.substr(1, close - 1));
}

struct TKeyLine {
    std::string_view key;
    std::string_view value;  // as stored, blanks included
};

// A "key=value" line; comment lines (";") and lines without "=" hold no key.
std::optional<TKeyLine> ParseKeyLine(std::string_view line) {
    const auto equals = line.find('=');
    if (equals == std::string_view::npos || TrimBlanks(line).front() == ';') {
        return std::nullopt;
    }
    return TKeyLine{TrimBlanks(line.substr(0, equals)), line.substr(equals + 1)};
}

// What reading a stored value yields: no surrounding blanks, no enclosing
// pair of quotes.
std::string ReadValue(std::string_view stored) {
    stored = TrimBlanks(stored);
    if (stored.size() >= 2 && (stored.front() == '"' || stored.front() == '\'') &&
        stored.back() == stored.front()) {
        stored = stored.substr(1, stored.size() - 2);
    }
    return std::string(stored);
}

// The keys a title's attributes are read from, in the order they are read.
struct TTitleKey {
    std::string_view key;
    std::string TTitleRecord::*field;
};
constexpr std::array<TTitleKey, 5> TitleKeys = {{{"Categoria", &TTitleRecord::CdCount},
                                                 {"Minutos", &TTitleRecord::CdMinutes},
                                                 {"Parche", &TTitleRecord::Crack},
                                                 {"Desarrollador", &TTitleRecord::ColourFormat},
                                                 {"Comentarios", &TTitleRecord::Others}}};

// A whole file parsed once for reading: each section name to the bytes of its
// lines, found through a table of open addressing. Of duplicated sections the
// first is found, as with the Windows profile functions.
class TProfileIndex {
  public:
    explicit TProfileIndex(std::string_view bytes) {
        for (std::string_view rest = bytes; !rest.empty();) {
            const char* lineStart = rest.data();
            if (const auto header = HeaderName(TakeLine(rest))) {
                CloseLastSection(lineStart);
                sections_.push_back({*header, {rest.data(), 0}, Cp1252HashIgnoreCase(*header)});
            }
        }
        CloseLastSection(bytes.data() + bytes.size());
        BuildTable();
    }

    // The keys of a section as they stand, in file order; views into the file.
    std::vector<std::string_view> Keys(std::string_view section) const {
        std::vector<std::string_view> keys;
        ForEachKey(section, [&](const TKeyLine& line) { keys.push_back(line.key); });
        return keys;
    }

    TTitleRecord Title(std::string_view name, std::string_view defaultText) const {
        std::array<std::optional<std::string_view>, TitleKeys.size()> stored;
        ForEachKey(name, [&](const TKeyLine& line) {
            for (std::size_t i = 0; i < TitleKeys.size(); ++i) {
                if (!stored[i] && Cp1252EqualsIgnoreCase(line.key, TitleKeys[i].key)) {
                    stored[i] = line.value;
                    return;
                }
            }
        });
        TTitleRecord record;
        record.Name = std::string(name);
        for (std::size_t i = 0; i < TitleKeys.size(); ++i) {
            record.*TitleKeys[i].field =
                stored[i] ? ReadValue(*stored[i]) : std::string(defaultText);
        }
        return record;
    }

  private:
    struct TSection {
        std::string_view name;
        std::string_view body;
        std::size_t hash;
    };

    static constexpr std::uint32_t NoSection = UINT32_MAX;

    void CloseLastSection(const char* end) {
        if (!sections_.empty()) {
            auto& body = sections_.back().body;
            body = std::string_view(body.data(), static_cast<std::size_t>(end - body.data()));
        }
    }

    void BuildTable() {
        std::size_t capacity = 16;
        while (capacity < 2 * sections_.size()) {
            capacity *= 2;
        }
        slots_.assign(capacity, NoSection);
        for (std::uint32_t i = 0; i < sections_.size(); ++i) {
            auto& slot = slots_[Probe(sections_[i].name, sections_[i].hash)];
            if (slot == NoSection) {
                slot = i;
            }
        }
    }

    // The slot holding the section called `name`, or the free slot where it
    // would go.
    std::size_t Probe(std::string_view name, std::size_t hash) const {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const auto index = slots_[slot];
            if (index == NoSection || (sections_[index].hash == hash &&
                                       Cp1252EqualsIgnoreCase(sections_[index].name, name))) {
                return slot;
            }
        }
    }

    template <typename Visit>
    void ForEachKey(std::string_view section, Visit visit) const {
        section = TrimBlanks(section);
        const auto index = slots_[Probe(section, Cp1252HashIgnoreCase(section))];
        if (index == NoSection) {
            return;
        }
        for (std::string_view rest = sections_[index].body; !rest.empty();) {
            if (const auto line = ParseKeyLine(TakeLine(rest))) {
                visit(*line);
            }
        }
    }

    std::vector<TSection> sections_;
    std::vector<std::uint32_t> slots_;
};

// A whole file as lines, changed by the profile rules one write at a time and
// then written back in one piece with CR LF line ends.
class TProfileText {
  public:
    explicit TProfileText(std::string bytes) : original_(std::move(bytes)) {
        for (std::string_view rest = original_; !rest.empty();) {
            lines_.push_back(TakeLine(rest));
        }
    }

    TProfileText(const TProfileText&) = delete;
    TProfileText& operator=(const TProfileText&) = delete;

    bool Changed() const { return changed_; }

    void WriteKey(std::string_view section, std::string_view key, std::string_view value) {
        section = TrimBlanks(section);
        key = TrimBlanks(key);
        changed_ = true;
        const auto header = FindSection(section, 0);
        if (header == lines_.size()) {
            lines_.push_back(Own("[" + std::string(section) + "]"));
            lines_.push_back(Own(std::string(key) + "=" + std::string(value)));
            return;
        }
        const auto end = SectionEnd(header);
        const auto existing = FindKey(key, header + 1, end);
        if (existing != end) {
            const std::string_view line = lines_[existing];
            lines_[existing] =
                Own(std::string(line.substr(0, line.find('=') + 1)) + std::string(value));
            return;
        }
        // Blank lines that close a section stay after its keys.
        auto position = end;
        while (position > header + 1 && TrimBlanks(lines_[position - 1]).empty()) {
            --position;
        }
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(position),
                      Own(std::string(key) + "=" + std::string(value)));
    }

    void RemoveSection(std::string_view section) {
        section = TrimBlanks(section);
        for (auto header = FindSection(section, 0); header < lines_.size();
             header = FindSection(section, header)) {
            Erase(header, SectionEnd(header));
        }
    }

    void RemoveKey(std::string_view section, std::string_view key) {
        section = TrimBlanks(section);
        key = TrimBlanks(key);
        for (auto header = FindSection(section, 0); header < lines_.size();
             header = FindSection(section, header + 1)) {
            for (auto line = FindKey(key, header + 1, SectionEnd(header));
                 line < SectionEnd(header); line = FindKey(key, line, SectionEnd(header))) {
                Erase(line, line + 1);
            }
        }
    }

    std::string Bytes() const {
        std::size_t size = 0;
        for (const auto line : lines_) {
            size += line.size() + 2;
        }
        std::string bytes;
        bytes.reserve(size);
        for (const auto line : lines_) {
            bytes.append(line);
            bytes.append("\r\n");
        }
        return bytes;
    }

  private:
    std::size_t FindSection(std::string_view section, std::size_t from) const {
        for (auto i = from; i < lines_.size(); ++i) {
            const auto name = HeaderName(lines_[i]);
            if (name && Cp1252EqualsIgnoreCase(*name, section)) {
                return i;
            }
        }
        return lines_.size();
    }

    std::size_t SectionEnd(std::size_t header) const {
        auto i = header + 1;
        while (i < lines_.size() && !HeaderName(lines_[i])) {
            ++i;
        }
        return i;
    }

    std::size_t FindKey(std::string_view key, std::size_t from, std::size_t end) const {
        for (auto i = from; i < end; ++i) {
            const auto line = ParseKeyLine(lines_[i]);
            if (line && Cp1252EqualsIgnoreCase(line->key, key)) {
                return i;
            }
        }
        return end;
    }

    void Erase(std::size_t from, std::size_t to) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(from),
                     lines_.begin() + static_cast<std::ptrdiff_t>(to));
        changed_ = true;
    }

    std::string_view Own(std::string line) { return made_.emplace_back(std::move(line)); }

    const std::string original_;
    std::deque<std::string> made_;         // lines written by this run
    std::vector<std::string_view> lines_;  // into original_ and made_
    bool changed_ = false;
};

std::string ReadIfPresent(const std::string& path) {
    return ReadWholeFile(path).value_or("");
}

// The file's bytes for a rewrite; a file that exists but cannot be read must
// not be replaced by one holding only the new title.
std::string ReadForRewrite(const std::string& path) {
    auto bytes = ReadWholeFile(path);
    if (!bytes && FileExists(path)) {
        throw TWriteError(path);
    }
    return bytes.value_or("");
}

void RequireStorable(const TTitleRecord& record) {
    if (!IsStorableName(record.Name)) {
        throw TInvalidNameError("Invalid title name: " + record.Name);
    }
    for (const auto* value : {&record.CdCount, &record.CdMinutes, &record.Crack,
                              &record.ColourFormat, &record.Others}) {
        if (value->find_first_of("\r\n") != std::string::npos) {
            throw TInvalidValueError("Invalid value: " + *value);
        }
    }
}

void WriteTitleSteps(TProfileText& text, const TTitleRecord& record) {
    text.WriteKey(ListSection, record.Name, "");
    text.WriteKey(record.Name, "Nombre", record.Name);
    text.WriteKey(record.Name, "Categoria", record.CdCount);
    text.WriteKey(record.Name, "Desarrollador", record.ColourFormat);
    text.WriteKey(record.Name, "Comentarios", record.Others);
    text.WriteKey(record.Name, "Parche", record.Crack);
    text.WriteKey(record.Name, "Minutos", record.CdMinutes);
}

// Nothing to remove for a name the format cannot hold: a blank name, which
// every save of a new title deletes, must leave every title in place.
void DeleteTitleSteps(TProfileText& text, std::string_view name) {
    if (IsStorableName(name)) {
        text.RemoveSection(name);
        text.RemoveKey(ListSection, name);
    }
}

void Store(const std::string& path, const TProfileText& text) {
    if (text.Changed() && !ReplaceFileAtomically(path, text.Bytes())) {
        throw TWriteError(path);
    }
}

}  // namespace

std::string CurrentDirectory() {
    std::string buffer(256, '\0');
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) {
            return ".";
        }
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(buffer.find('\0'));
    return buffer;
}

std::string PlatformFilePath(TPlatform platform) {
    std::string path = CurrentDirectory();
    if (path.back() != '/') {
        path += '/';
    }
    return path.append(DataFileName(platform));
}

bool IsStorableName(std::string_view name) {
    const auto trimmed = TrimBlanks(name);
    const bool hasControl = std::any_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    return !trimmed.empty() && !hasControl && !Cp1252EqualsIgnoreCase(trimmed, ListSection) &&
           trimmed.find('=') == std::string_view::npos && trimmed.front() != '[' &&
           trimmed.front() != ';';
}

TPlatformFile::TPlatformFile(TPlatform platform) : path_(PlatformFilePath(platform)) {}

std::vector<std::string> TPlatformFile::ListTitles() const {
    const std::string bytes = ReadIfPresent(path_);
    const auto keys = TProfileIndex(bytes).Keys(ListSection);
    return std::vector<std::string>(keys.begin(), keys.end());
}

TTitleRecord TPlatformFile::ReadTitle(std::string_view name, std::string_view defaultText) const {
    const std::string bytes = ReadIfPresent(path_);
    return TProfileIndex(bytes).Title(name, defaultText);
}

std::vector<TTitleRecord> TPlatformFile::ReadAllTitles(std::string_view defaultText) const {
    const std::string bytes = ReadIfPresent(path_);
    const TProfileIndex index(bytes);
    const auto names = index.Keys(ListSection);
    std::vector<TTitleRecord> titles;
    titles.reserve(names.size());
    for (const auto name : names) {
        titles.push_back(index.Title(name, defaultText));
    }
    return titles;
}

void TPlatformFile::WriteTitle(const TTitleRecord& record) {
    RequireStorable(record);
    TProfileText text(ReadForRewrite(path_));
    WriteTitleSteps(text, record);
    Store(path_, text);
}

void TPlatformFile::DeleteTitle(std::string_view name) {
    if (!IsStorableName(name)) {
        return;
    }
    TProfileText text(ReadForRewrite(path_));
    DeleteTitleSteps(text, name);
    Store(path_, text);
}

void TPlatformFile::ReplaceTitle(std::string_view oldName, const TTitleRecord& record) {
    RequireStorable(record);
    TProfileText text(ReadForRewrite(path_));
    DeleteTitleSteps(text, oldName);
    WriteTitleSteps(text, record);
    Store(path_, text);
}

namespace {

// A title's place in the name order: the first bytes of its sort key, read as
// one number, decide most comparisons without reading the key itself.
struct TSortEntry {
    std::uint64_t head;
    std::string_view key;
    std::size_t position;

    TSortEntry(std::string_view sortKey, std::size_t titlePosition)
        : head(0), key(sortKey), position(titlePosition) {
        for (std::size_t byte = 0; byte < sizeof head; ++byte) {
            head = head << 8 | (byte < key.size() ? static_cast<unsigned char>(key[byte]) : 0u);
        }
    }

    bool operator<(const TSortEntry& other) const {
        return head != other.head ? head < other.head : key < other.key;
    }
};

}  // namespace

void SortByName(std::vector<TTitleRecord>& titles) {
    // The keys are built once into one buffer, so the sort reads neighbouring
    // memory rather than names scattered over the heap.
    std::size_t room = 0;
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
