#pragma once

#include <stdexcept>
#include <string>

// Failures the store reports to whoever started the command. what() is the
// text shown to the user, UTF-8 (paths are the file system's own bytes).
class TStoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// "Unable to write to <path>": a data file could not be replaced.
class TWriteError : public TStoreError {
  public:
    explicit TWriteError(const std::string& path);
};

// "Cannot create file <path>": an output file could not be created.
class TCreateFileError : public TStoreError {
  public:
    explicit TCreateFileError(const std::string& path);
};

// A title name the file format cannot hold (empty, "Lista", "=", "[", ";",
// control characters).
class TInvalidNameError : public TStoreError {
  public:
    using TStoreError::TStoreError;
};

// A value holding a line break, which would end its line in the file.
class TInvalidValueError : public TStoreError {
  public:
    using TStoreError::TStoreError;
};

// A refused scrambler setting: "Max. length 4 characters", "Value not allowed".
class TCryptSettingError : public TStoreError {
  public:
    using TStoreError::TStoreError;
};
