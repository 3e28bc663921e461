#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// How a scrambling run ended.
enum class TCryptResult {
    Done,              // the target holds the whole result
    Declined,          // a copy run onto an existing target was answered "No"
    NotScrambled,      // the source does not carry this key's check value
    AlreadyScrambled,  // the source carries it already; scrambling twice would bury it
    NoSource,          // the source is missing or cannot be opened
    Failed,            // a read or the replacement failed; Failure() says why; the source is intact
};

// Scrambles a file at rest: a check value in front, then every byte shifted
// by a pseudo-random 0..9. Hides the catalogue from a casual look; it is not
// encryption.
class TCryptFile {
  public:
    // Every built-in value of the scrambler, in one place. With the empty
    // password the check value is DefaultSeed + DefaultIntKey = 0x9D8D8100,
    // stored as 00 81 8D 9D: a NUL and three bytes Windows-1252 leaves
    // undefined, so no plain text file can start like a scrambled one.
    static constexpr std::int32_t DefaultIntKey = 73019582;
    static constexpr const char* DefaultPassword = "";
    static constexpr std::uint32_t DefaultSeed = 0x99335042u;
    static constexpr std::uint32_t GeneratorMultiplier = 1664525u;
    static constexpr std::uint32_t GeneratorIncrement = 1013904223u;

    TCryptFile();

    // Paths; equal strings make the run in place. The target is replaced
    // atomically, so a crash leaves the old file or the new one.
    std::string Infile;
    std::string Outfile;

    // At most four bytes (Windows-1252 characters); empty uses DefaultSeed.
    const std::string& Password() const { return password_; }
    // Throws TCryptSettingError("Max. length 4 characters"); keeps the old value.
    void SetPassword(const std::string& password);

    std::int32_t IntKey() const { return intKey_; }
    // Throws TCryptSettingError("Value not allowed") for 0 and -1.
    void SetIntKey(std::int32_t key);

    // Asked before a copy run overwrites an existing target, with the
    // message text in UTF-8 (lines separated by a bare carriage return);
    // answering false ends the run. Unset means "No".
    std::function<bool(const std::string& message)> ConfirmOverwrite;

    // Both never throw; the program ignores the result, the companion reports it.
    TCryptResult Scramble();
    TCryptResult Unscramble();
    // Why the last run Failed, as a message naming the file.
    const std::string& Failure() const { return failure_; }

    // The same transformations on bytes in memory. UnscrambleBytes gives
    // nothing for bytes that do not start with this key's check value.
    std::string ScrambleBytes(std::string_view plain) const;
    std::optional<std::string> UnscrambleBytes(std::string_view scrambled) const;
    bool StartsWithCheckValue(std::string_view bytes) const;

    // The generator's seed for the current password.
    std::uint32_t DeriveSeed() const;
    // The four bytes a file scrambled with the current settings starts with,
    // as a little-endian number.
    std::uint32_t CheckValue() const;

  private:
    enum class TDirection { Scramble, Unscramble };
    TCryptResult Run(TDirection direction);
    // The run's result for the bytes of Infile, or the run's end.
    std::variant<std::string, TCryptResult> Transform(TDirection direction);

    std::string password_;
    std::int32_t intKey_;
    std::string failure_;
};

// A scrambler set as the program uses it: the default key and password,
// or the values of DISCOTARIO_INTKEY and DISCOTARIO_PASSWORD (UTF-8) when
// set. Throws TCryptSettingError for a refused value.
TCryptFile MakeProgramCryptFile();
