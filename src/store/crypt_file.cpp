/*
 * Scrambles and unscrambles a file. The result is a four-byte check value followed by the source
 * bytes, each shifted by a 0..9 draw of a 32-bit linear congruential generator seeded from the
 * password. Transform reads Infile and refuses a source whose prefix does not suit the direction.
 * Run then asks before overwriting a separate existing target and replaces Outfile atomically,
 * keeping the reason for a failure in failure_. MakeProgramCryptFile applies settings taken from
 * the environment.
 */
#include "store/crypt_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <limits>

#include "store/atomic_file.h"
#include "store/cp1252.h"
#include "store/errors.h"
#include "store/posix_file.h"

namespace {

// The generator after `steps` draws as one affine map of the state, so a
// group of draws can be computed side by side instead of one after another.
struct TGeneratorJump {
    std::uint32_t multiplier = 1;
    std::uint32_t increment = 0;

    constexpr std::uint32_t Apply(std::uint32_t state) const {
        return state * multiplier + increment;
    }
};

// Builds the map one step at a time. Each step multiplies the whole map by the multiplier and adds
// the increment, so JumpOf(1) is the plain step, and JumpOf(k) gives a^k·s + c·(a^(k-1)+...+1)
// modulo 2^32.
constexpr TGeneratorJump JumpOf(unsigned steps) {
    TGeneratorJump jump;
    for (unsigned i = 0; i < steps; ++i) {
        jump.multiplier *= TCryptFile::GeneratorMultiplier;
        jump.increment =
            jump.increment * TCryptFile::GeneratorMultiplier + TCryptFile::GeneratorIncrement;
    }
    return jump;
}

constexpr unsigned GroupSize = 8;

constexpr std::array<TGeneratorJump, GroupSize + 1> GroupJumps = [] {
    std::array<TGeneratorJump, GroupSize + 1> jumps{};
    for (unsigned i = 0; i <= GroupSize; ++i) {
        jumps[i] = JumpOf(i);
    }
    return jumps;
}();

// The draw that belongs to a freshly advanced state: 0..9.
constexpr unsigned char Draw(std::uint32_t state) {
    // Takes the top bits of state·10. For example, 0x80000000 gives 5 and 0xFFFFFFFF gives 9, so a
    // draw never reaches 10.
    return static_cast<unsigned char>((std::uint64_t{state} * 10) >> 32);
}

// Shifts `size` bytes by the draws of the generator that stands at `state`
// and returns its state after the last draw. The draws run on across calls,
// so block boundaries do not show in the result.
template <bool Subtract>
std::uint32_t ShiftBytes(unsigned char* bytes, std::size_t size, std::uint32_t state) {
    auto shift = [](unsigned char& byte, std::uint32_t drawState) {
        const unsigned char d = Draw(drawState);
        // The shift wraps modulo 256: 0xFB plus 9 gives 0x04, and subtracting the same draw
        // restores 0xFB.
        byte = static_cast<unsigned char>(Subtract ? byte - d : byte + d);
    };
    std::size_t i = 0;
    for (; i + GroupSize <= size; i += GroupSize) {
#pragma GCC unroll 8
        for (unsigned k = 0; k < GroupSize; ++k) {
            // Byte k of a group uses the state k+1 steps past the start of the group.
            // One-at-a-time stepping reaches the same state, so the grouped loop and the tail loop
            // agree.
            shift(bytes[i + k], GroupJumps[k + 1].Apply(state));
        }
        state = GroupJumps[GroupSize].Apply(state);
    }
    for (; i < size; ++i) {
        state = GroupJumps[1].Apply(state);
        shift(bytes[i], state);
    }
    return state;
}

std::string OverwriteQuestion(const std::string& target) {
    return "El fichero que quiere grabar : " + FileNameOf(target) +
           "\rya existe.\rLos datos se perderan.\r\r\u00BFContinuar?";
}

std::array<unsigned char, 4> LittleEndian(std::uint32_t value) {
    return {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
            static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
}

// Parses into 64 bits so that an out-of-range value such as 2147483648 is refused by the range
// test below. An empty string, a leading '+', spaces or trailing characters also end in the throw.
std::int32_t ParseIntKey(const char* text) {
    std::int64_t value = 0;
    const std::string_view digits(text);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() ||
        value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        throw TCryptSettingError("Value not allowed");
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

TCryptFile::TCryptFile() : password_(DefaultPassword), intKey_(DefaultIntKey) {}

void TCryptFile::SetPassword(const std::string& password) {
    // Counts bytes, not characters. At most four bytes keeps every shift in DeriveSeed below 32.
    if (password.size() > 4) {
        throw TCryptSettingError("Max. length 4 characters");
    }
    password_ = password;
}

void TCryptFile::SetIntKey(std::int32_t key) {
    if (key == 0 || key == -1) {
        throw TCryptSettingError("Value not allowed");
    }
    intKey_ = key;
}

std::uint32_t TCryptFile::DeriveSeed() const {
    if (password_.empty()) {
        return DefaultSeed;
    }
    std::uint32_t seed = 0;
    // Packs the password bytes little-endian into the seed, so "ab" gives 0x6261.
    for (std::size_t i = 0; i < password_.size(); ++i) {
        seed |= std::uint32_t{static_cast<unsigned char>(password_[i])} << (8 * i);
    }
    return seed;
}

std::uint32_t TCryptFile::CheckValue() const {
    return DeriveSeed() + static_cast<std::uint32_t>(intKey_);
}

TCryptResult TCryptFile::Scramble() {
    return Run(TDirection::Scramble);
}
TCryptResult TCryptFile::Unscramble() {
    return Run(TDirection::Unscramble);
}

std::string TCryptFile::ScrambleBytes(std::string_view plain) const {
    const std::array<unsigned char, 4> check = LittleEndian(CheckValue());
    std::string scrambled(check.begin(), check.end());
    scrambled.append(plain);
    // Only the bytes after the check value are shifted, and the generator starts from DeriveSeed.
    // The int key therefore changes the check value but not the shifts.
    ShiftBytes<false>(reinterpret_cast<unsigned char*>(scrambled.data()) + check.size(),
                      plain.size(), DeriveSeed());
    return scrambled;
}

std::optional<std::string> TCryptFile::UnscrambleBytes(std::string_view scrambled) const {
    if (!StartsWithCheckValue(scrambled)) {
        return std::nullopt;
    }
    std::string plain(scrambled.substr(4));
    ShiftBytes<true>(reinterpret_cast<unsigned char*>(plain.data()), plain.size(), DeriveSeed());
    return plain;
}

bool TCryptFile::StartsWithCheckValue(std::string_view bytes) const {
    const std::array<unsigned char, 4> check = LittleEndian(CheckValue());
    return bytes.size() >= check.size() &&
           std::equal(check.begin(), check.end(), bytes.begin(),
                      [](unsigned char c, char b) { return c == static_cast<unsigned char>(b); });
}

std::variant<std::string, TCryptResult> TCryptFile::Transform(TDirection direction) {
    std::optional<std::string> source;
    try {
        source = ReadFileIfPresent(Infile);
    } catch (const TReadError& error) {
        failure_ = error.what();
        return TCryptResult::Failed;
    }
    if (!source) {
        return TCryptResult::NoSource;
    }
    if (direction == TDirection::Scramble) {
        // A plain file whose first four bytes happen to equal the check value is refused in the
        // same way.
        if (StartsWithCheckValue(*source)) {
            return TCryptResult::AlreadyScrambled;
        }
        return ScrambleBytes(*source);
    }
    auto plain = UnscrambleBytes(*source);
    if (!plain) {
        return TCryptResult::NotScrambled;
    }
    return *std::move(plain);
}

TCryptResult TCryptFile::Run(TDirection direction) {
    // Cleared first, so Failure() speaks only of the latest run.
    failure_.clear();
    auto result = Transform(direction);
    if (const auto* ending = std::get_if<TCryptResult>(&result)) {
        return *ending;
    }
    // The paths are compared as strings. When they differ and the target exists, an unset
    // ConfirmOverwrite counts as a refusal.
    if (Infile != Outfile && FileExists(Outfile) &&
        !(ConfirmOverwrite && ConfirmOverwrite(OverwriteQuestion(Outfile)))) {
        return TCryptResult::Declined;
    }
    std::string reason;
    if (!ReplaceFileAtomically(Outfile, std::get<std::string>(result), &reason)) {
        failure_ = TWriteError(Outfile, reason).what();
        return TCryptResult::Failed;
    }
    return TCryptResult::Done;
}

TCryptFile MakeProgramCryptFile() {
    TCryptFile cryp;
    // The key is applied before the password, so a refused key throws before the password is read.
    // SetIntKey also throws for 0 and -1.
    if (const char* key = std::getenv("DISCOTARIO_INTKEY")) {
        cryp.SetIntKey(ParseIntKey(key));
    }
    if (const char* password = std::getenv("DISCOTARIO_PASSWORD")) {
        // The password is converted to Windows-1252 first, so the four-byte limit counts an
        // accented letter as one byte.
        const auto bytes = Utf8ToCp1252(password);
        if (!bytes) {
            throw TCryptSettingError("Value not allowed");
        }
        cryp.SetPassword(*bytes);
    }
    return cryp;
}
