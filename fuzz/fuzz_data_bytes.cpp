// Classifies any bytes as the store classifies a data file, and scrambles
// them both ways: unscrambling undoes scrambling, text is told apart from
// its scrambling (once or twice) and comes back whole from either.
//
// Input: a first byte choosing the key: 0 for the program's own; otherwise
// the next four bytes are the number key (little-endian) and the next
// (first byte % 5) bytes the password. The rest are the bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "store/crypt_file.h"
#include "store/data_folder.h"
#include "store/errors.h"

namespace {

void Require(bool holds, const char* broken) {
    if (!holds) {
        std::fprintf(stderr, "%s\n", broken);
        std::abort();
    }
}

bool IsText(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\r' || c == '\n';
    });
}

// The key the input chooses, taken off its front; nothing for a setting the
// scrambler refuses.
std::optional<TCryptFile> TakeKey(std::string_view& input) {
    TCryptFile key;
    if (input.empty()) {
        return key;
    }
    const auto choice = static_cast<unsigned char>(input.front());
    input.remove_prefix(1);
    if (choice == 0) {
        return key;
    }
    const std::size_t passwordSize = choice % 5;
    if (input.size() < 4 + passwordSize) {
        return std::nullopt;
    }
    std::int32_t number = 0;
    std::memcpy(&number, input.data(), 4);
    try {
        key.SetIntKey(number);
        key.SetPassword(std::string(input.substr(4, passwordSize)));
    } catch (const TCryptSettingError&) {
        return std::nullopt;
    }
    input.remove_prefix(4 + passwordSize);
    return key;
}

void RequireClassified(const std::string& bytes, const TCryptFile& key, TDataFileState state,
                       const std::string& plain) {
    const TDataBytes found = ClassifyDataBytes(bytes, key);
    Require(found.State == state && found.Plain == plain, "text classified otherwise");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const bool ownKey = size == 0 || data[0] == 0;
    const auto key = TakeKey(input);
    if (!key) {
        return 0;
    }
    const std::string bytes(input);

    const TDataBytes found = ClassifyDataBytes(bytes, *key);
    Require(found.State != TDataFileState::Missing, "bytes classified as no file");
    Require(found.State != TDataFileState::NotData || found.Plain.empty(),
            "bytes that are not data give text");
    Require(found.State == TDataFileState::NotData || IsText(found.Plain),
            "data with control characters");

    const std::string scrambled = key->ScrambleBytes(bytes);
    Require(key->StartsWithCheckValue(scrambled), "scrambled bytes without the check value");
    Require(key->UnscrambleBytes(scrambled) == bytes, "unscrambling does not undo scrambling");

    if (!IsText(bytes)) {
        return 0;
    }
    // The program's check value holds bytes no text holds; another key's may
    // be text, and text starting with it is taken for scrambled.
    Require(!ownKey || !key->StartsWithCheckValue(bytes), "text starts with the check value");
    if (key->StartsWithCheckValue(bytes)) {
        return 0;
    }
    RequireClassified(bytes, *key, TDataFileState::Plain, bytes);
    RequireClassified(scrambled, *key, TDataFileState::Scrambled, bytes);
    RequireClassified(key->ScrambleBytes(scrambled), *key, TDataFileState::ScrambledTwice, bytes);
    return 0;
}
