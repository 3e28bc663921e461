#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Scrambles a file at rest: a check value in front, then every byte shifted
// by a pseudo-random 0..9. Hides the catalogue from a casual look; it is not
// encryption.
class TCryptFile {
public:
    // The component's fixed key and the password the program passes: named
    // defaults, overridable by DISCOTARIO_INTKEY and DISCOTARIO_PASSWORD.
    static const std::int32_t DefaultIntKey;
    static const char* const DefaultPassword;

    TCryptFile();

    std::string Infile;
    std::string Outfile;

    const std::string& Password() const { return password_; }
    // Throws TCryptSettingError("Max. length 4 characters"); keeps the old value.
    void SetPassword(const std::string& password);

    std::int32_t IntKey() const { return intKey_; }
    // Throws TCryptSettingError("Value not allowed") for 0 and -1.
    void SetIntKey(std::int32_t key);

    // Asked before a copy run overwrites an existing target, with the
    // message text; answering false ends the run. Unset means "No".
    std::function<bool(const std::string& message)> ConfirmOverwrite;

    void Scramble();
    void Unscramble();

private:
    std::string password_;
    std::int32_t intKey_;
};

// A scrambler set as the program uses it: the default key and password,
// or the values of DISCOTARIO_INTKEY and DISCOTARIO_PASSWORD when set.
// Throws TCryptSettingError for a refused value.
TCryptFile MakeProgramCryptFile();

// The start and close sequences over the six data files of the current
// directory, in place, in ScrambleOrder. Failures are silent.
void UnscrambleDataFiles(TCryptFile& cryp);
void ScrambleDataFiles(TCryptFile& cryp);
