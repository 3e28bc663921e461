/*
 * Parses and edits the INI-style text of the data files: "[name]" header lines open sections,
 * "key=value" lines sit inside them, and names are compared with Cp1252EqualsIgnoreCase.
 * TProfileIndex is a read-only view that finds each section's body in one pass and looks sections
 * up through an open-addressing hash table. FindListedTitles instead scans the text directly for a
 * few titles. TProfileText keeps a file as a vector of line views, into its original bytes or into
 * lines it made, edits that vector, and writes it back with CR LF endings.
 */
#include "store/profile_text.h"

#include <algorithm>
#include <array>

#include "store/cp1252.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

// Only spaces and tabs count as blanks, so a CR or an LF is kept.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// One pair of matching quotes, single or double, is removed after trimming: 'x' reads as x, while
// 'x or a lone quote stays as it is.
std::string ReadProfileValue(std::string_view stored) {
    stored = TrimBlanks(stored);
    if (stored.size() >= 2 && (stored.front() == '"' || stored.front() == '\'') &&
        stored.back() == stored.front()) {
        stored = stored.substr(1, stored.size() - 2);
    }
    return std::string(stored);
}

std::string StoredProfileValue(std::string_view value) {
    // A value that reads back unchanged is stored bare. Any other gets double quotes, which
    // ReadProfileValue strips again, leaving the value whole.
    if (ReadProfileValue(value) == value) {
        return std::string(value);
    }
    return '"' + std::string(value) + '"';
}

namespace {

// Splits the first line off `rest`. Lines end in CR LF, or in LF alone in
// files edited by hand.
std::string_view TakeLine(std::string_view& rest) {
    // A last line without a newline takes the rest of the text. Only one CR before the LF is
    // dropped, so a line ending in two CRs keeps one.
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
    // The name runs to the last "]", so "[a]b]" names "a]b" and anything after that bracket is
    // ignored. A line starting with "[" but holding no "]" is not a header.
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
    // A line whose first non-blank character is ";" is a comment even when it holds "=". The key
    // is trimmed, and the value is kept with its blanks for ReadProfileValue.
    const auto equals = line.find('=');
    if (equals == std::string_view::npos || TrimBlanks(line).front() == ';') {
        return std::nullopt;
    }
    return TKeyLine{TrimBlanks(line.substr(0, equals)), line.substr(equals + 1)};
}

// The keys a title's attributes are read from, in the order they are read.
struct TTitleKey {
    std::string_view key;
    std::string TTitleRecord::*field;
};
// A key's position here decides which entry of `stored` it fills in TitleFromBody.
constexpr std::array<TTitleKey, 5> TitleKeys = {{{"Categoria", &TTitleRecord::CdCount},
                                                 {"Minutos", &TTitleRecord::CdMinutes},
                                                 {"Parche", &TTitleRecord::Crack},
                                                 {"Desarrollador", &TTitleRecord::ColourFormat},
                                                 {"Comentarios", &TTitleRecord::Others}}};

template <typename Visit>
void ForEachKey(std::optional<std::string_view> body, Visit visit) {
    // A missing section visits nothing.
    if (!body) {
        return;
    }
    for (std::string_view rest = *body; !rest.empty();) {
        if (const auto line = ParseKeyLine(TakeLine(rest))) {
            visit(*line);
        }
    }
}

// A title's attributes from its section's lines.
TTitleRecord TitleFromBody(std::optional<std::string_view> body, std::string_view name,
                           std::string_view defaultText) {
    std::array<std::optional<std::string_view>, TitleKeys.size()> stored;
    ForEachKey(body, [&](const TKeyLine& line) {
        for (std::size_t i = 0; i < TitleKeys.size(); ++i) {
            // Only the first line of each key counts; a repeat later in the section is ignored.
            if (!stored[i] && Cp1252EqualsIgnoreCase(line.key, TitleKeys[i].key)) {
                stored[i] = line.value;
                return;
            }
        }
    });
    TTitleRecord record;
    record.Name = std::string(name);
    for (std::size_t i = 0; i < TitleKeys.size(); ++i) {
        // An absent key gives defaultText verbatim, not read as a stored value.
        record.*TitleKeys[i].field =
            stored[i] ? ReadProfileValue(*stored[i]) : std::string(defaultText);
    }
    return record;
}

// The lines of the first section called `name`, found by one scan.
std::optional<std::string_view> FirstSectionBody(std::string_view bytes, std::string_view name) {
    // Once the first matching header is seen, the body runs up to the start of the next header
    // line, or to the end of the text. Later sections of the same name are never looked at.
    name = TrimBlanks(name);
    std::optional<std::string_view> body;
    for (std::string_view rest = bytes; !rest.empty();) {
        const char* lineStart = rest.data();
        const auto header = HeaderName(TakeLine(rest));
        if (body && header) {
            return std::string_view(body->data(),
                                    static_cast<std::size_t>(lineStart - body->data()));
        }
        if (!body && header && Cp1252EqualsIgnoreCase(*header, name)) {
            body = rest;
        }
    }
    return body;
}

}  // namespace

std::vector<TTitleRecord> FindListedTitles(std::string_view bytes,
                                           std::span<const std::string_view> names,
                                           std::string_view defaultText) {
    std::vector<std::string_view> listed;
    // List keys are kept in file order, and a key listed twice gives two records.
    ForEachKey(FirstSectionBody(bytes, ListSection), [&](const TKeyLine& line) {
        if (std::any_of(names.begin(), names.end(), [&](std::string_view name) {
                return Cp1252EqualsIgnoreCase(line.key, TrimBlanks(name));
            })) {
            listed.push_back(line.key);
        }
    });
    std::vector<TTitleRecord> titles;
    titles.reserve(listed.size());
    for (const std::string_view key : listed) {
        // Each title's section is found by a scan from the start of the text, which suits the few
        // names a change touches.
        titles.push_back(TitleFromBody(FirstSectionBody(bytes, key), key, defaultText));
    }
    return titles;
}

std::optional<TTitleRecord> FindListedTitle(std::string_view bytes, std::string_view name) {
    // Looks up a single name, with empty text for any missing key, and gives nothing when the list
    // section does not list it.
    std::vector<TTitleRecord> titles = FindListedTitles(bytes, {&name, 1}, "");
    if (titles.empty()) {
        return std::nullopt;
    }
    return std::move(titles.front());
}

TProfileIndex::TProfileIndex(std::string_view bytes) {
    // Each header ends the body before it at the header line's start, and a new body starts just
    // after the header line. Lines before the first header belong to no section.
    for (std::string_view rest = bytes; !rest.empty();) {
        const char* lineStart = rest.data();
        if (const auto header = HeaderName(TakeLine(rest))) {
            CloseLastSection(lineStart);
            // {rest.data(), 0} marks where the body starts, and CloseLastSection later gives it
            // its length.
            sections_.push_back({*header, {rest.data(), 0}, Cp1252HashIgnoreCase(*header)});
        }
    }
    CloseLastSection(bytes.data() + bytes.size());
    BuildTable();
}

std::vector<std::string_view> TProfileIndex::Keys(std::string_view section) const {
    std::vector<std::string_view> keys;
    ForEachKey(Body(section), [&](const TKeyLine& line) { keys.push_back(line.key); });
    return keys;
}

TTitleRecord TProfileIndex::Title(std::string_view name, std::string_view defaultText) const {
    return TitleFromBody(Body(name), name, defaultText);
}

void TProfileIndex::CloseLastSection(const char* end) {
    if (!sections_.empty()) {
        auto& body = sections_.back().body;
        body = std::string_view(body.data(), static_cast<std::size_t>(end - body.data()));
    }
}

void TProfileIndex::BuildTable() {
    std::size_t capacity = 16;
    // The table size is a power of two, at least 16 and at least twice the section count, so the
    // table is never more than half full and probing always reaches a free slot. For example, 20
    // sections give 64 slots.
    while (capacity < 2 * sections_.size()) {
        capacity *= 2;
    }
    slots_.assign(capacity, NoSection);
    for (std::uint32_t i = 0; i < sections_.size(); ++i) {
        auto& slot = slots_[Probe(sections_[i].name, sections_[i].hash)];
        // Of several sections with the same name, only the first gets a slot, so lookups see the
        // first one, as FirstSectionBody does.
        if (slot == NoSection) {
            slot = i;
        }
    }
}

// The slot holding the section called `name`, or the free slot where it
// would go.
std::size_t TProfileIndex::Probe(std::string_view name, std::size_t hash) const {
    // The mask works because the size is a power of two. Probing steps to the next slot, wrapping
    // to 0, until it finds the name or a free slot. The stored hash is compared first, so names
    // are compared only on a likely match.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const auto index = slots_[slot];
        if (index == NoSection || (sections_[index].hash == hash &&
                                   Cp1252EqualsIgnoreCase(sections_[index].name, name))) {
            return slot;
        }
    }
}

std::optional<std::string_view> TProfileIndex::Body(std::string_view name) const {
    // The name is trimmed like header names, which HeaderName already trims, so the hashes agree.
    name = TrimBlanks(name);
    const auto index = slots_[Probe(name, Cp1252HashIgnoreCase(name))];
    if (index == NoSection) {
        return std::nullopt;
    }
    return sections_[index].body;
}

// Every line starts as a view into original_, and a final newline adds no empty line. Since Bytes
// ends every line with CR LF, an LF-only file comes back with CR LF, and a file missing its last
// newline gains one.
TProfileText::TProfileText(std::string bytes) : original_(std::move(bytes)) {
    for (std::string_view rest = original_; !rest.empty();) {
        lines_.push_back(TakeLine(rest));
    }
}

void TProfileText::WriteKey(std::string_view section, std::string_view key,
                            std::string_view value) {
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    changed_ = true;
    // Only the first section of that name is edited. A missing section is appended at the end of
    // the text with this one key. An existing key gets the new value, and a new key goes after the
    // section's last non-blank line.
    const auto header = FindSection(section, 0);
    if (header == lines_.size()) {
        const TKeyValue only{key, value};
        AppendSection(section, {&only, 1});
        return;
    }
    const auto end = SectionEnd(header);
    const auto existing = FindKey(key, header + 1, end);
    if (existing != end) {
        const std::string_view line = lines_[existing];
        // Everything up to and including "=" is kept, so the key's spelling and any blanks around
        // it stay as the file had them.
        lines_[existing] =
            Own(std::string(line.substr(0, line.find('=') + 1)) + std::string(value));
        return;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(KeyInsertionPoint(header)),
                  KeyLine(key, value));
}

std::size_t TProfileText::KeyInsertionPoint(std::size_t header) const {
    // Blank lines that close a section stay after its keys.
    auto position = SectionEnd(header);
    // Steps back over trailing blank lines, but not past the header. For "[A]", "k=1", "" the
    // insertion point is the blank line, so the blank stays after the new key.
    while (position > header + 1 && TrimBlanks(lines_[position - 1]).empty()) {
        --position;
    }
    return position;
}

std::string_view TProfileText::KeyLine(std::string_view key, std::string_view value) {
    return Own(std::string(TrimBlanks(key)) + "=" + std::string(value));
}

void TProfileText::RemoveSectionsWhere(const TNameTest& doomed) {
    std::vector<std::string_view> kept;
    kept.reserve(lines_.size());
    bool inDoomed = false;
    // A header decides for every line up to the next header, and lines before any header are
    // always kept. changed_ is set only when some line was dropped.
    for (const auto line : lines_) {
        if (const auto name = HeaderName(line)) {
            inDoomed = doomed(*name);
        }
        if (!inDoomed) {
            kept.push_back(line);
        }
    }
    changed_ = changed_ || kept.size() != lines_.size();
    lines_ = std::move(kept);
}

void TProfileText::RemoveKeysWhere(std::string_view section, const TNameTest& doomed) {
    section = TrimBlanks(section);
    std::vector<std::string_view> kept;
    kept.reserve(lines_.size());
    bool inSection = false;
    for (const auto line : lines_) {
        if (const auto name = HeaderName(line)) {
            inSection = Cp1252EqualsIgnoreCase(*name, section);
        } else if (inSection) {
            if (const auto keyLine = ParseKeyLine(line); keyLine && doomed(keyLine->key)) {
                continue;
            }
        }
        kept.push_back(line);
    }
    changed_ = changed_ || kept.size() != lines_.size();
    lines_ = std::move(kept);
}

void TProfileText::AppendKeys(std::string_view section, std::span<const TKeyValue> keys) {
    // Nothing to add leaves changed_ as it was.
    if (keys.empty()) {
        return;
    }
    section = TrimBlanks(section);
    const auto header = FindSection(section, 0);
    if (header == lines_.size()) {
        AppendSection(section, keys);
        return;
    }
    std::vector<std::string_view> added;
    added.reserve(keys.size());
    for (const auto& [key, value] : keys) {
        added.push_back(KeyLine(key, value));
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(KeyInsertionPoint(header)),
                  added.begin(), added.end());
    changed_ = true;
}

void TProfileText::AppendSection(std::string_view section, std::span<const TKeyValue> keys) {
    lines_.push_back(Own("[" + std::string(TrimBlanks(section)) + "]"));
    for (const auto& [key, value] : keys) {
        lines_.push_back(KeyLine(key, value));
    }
    changed_ = true;
}

void TProfileText::RemoveSection(std::string_view section) {
    section = TrimBlanks(section);
    // Erasing moves the following lines up to `header`, so the search resumes there. Every section
    // of that name goes, not only the first.
    for (auto header = FindSection(section, 0); header < lines_.size();
         header = FindSection(section, header)) {
        Erase(header, SectionEnd(header));
    }
}

void TProfileText::RemoveKey(std::string_view section, std::string_view key) {
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    for (auto header = FindSection(section, 0); header < lines_.size();
         header = FindSection(section, header + 1)) {
        // Removes the key from every section of that name. After an erase the next line has moved
        // to `line`, so the search resumes there, and SectionEnd is recomputed because each erase
        // shortens the section.
        for (auto line = FindKey(key, header + 1, SectionEnd(header)); line < SectionEnd(header);
             line = FindKey(key, line, SectionEnd(header))) {
            Erase(line, line + 1);
        }
    }
}

std::string TProfileText::Bytes() const {
    // The string is sized first, each line plus two bytes for CR LF, so appending never
    // reallocates.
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

std::size_t TProfileText::FindSection(std::string_view section, std::size_t from) const {
    for (auto i = from; i < lines_.size(); ++i) {
        const auto name = HeaderName(lines_[i]);
        if (name && Cp1252EqualsIgnoreCase(*name, section)) {
            return i;
        }
    }
    // lines_.size() stands for not found, and the callers compare against it.
    return lines_.size();
}

std::size_t TProfileText::SectionEnd(std::size_t header) const {
    // Gives the index of the next header, or lines_.size() at the end; blank lines up to it belong
    // to the section.
    auto i = header + 1;
    while (i < lines_.size() && !HeaderName(lines_[i])) {
        ++i;
    }
    return i;
}

std::size_t TProfileText::FindKey(std::string_view key, std::size_t from, std::size_t end) const {
    for (auto i = from; i < end; ++i) {
        const auto line = ParseKeyLine(lines_[i]);
        if (line && Cp1252EqualsIgnoreCase(line->key, key)) {
            return i;
        }
    }
    return end;
}

void TProfileText::Erase(std::size_t from, std::size_t to) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(from),
                 lines_.begin() + static_cast<std::ptrdiff_t>(to));
    changed_ = true;
}

std::string_view TProfileText::Own(std::string line) {
    // Keeps the new line in made_ and returns a view of it, so lines_ can mix views into original_
    // with edited lines.
    return made_.emplace_back(std::move(line));
}
