#pragma once

#include <stdexcept>
#include <string>

// Failures the store reports to whoever started the command. what() is the
// text shown to the user, UTF-8 (paths are the file system's own bytes).
class TStoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// "Unable to write to <path>", then why when it is known: a data file could
// not be replaced, or may not be.
class TWriteError : public TStoreError {
  public:
    explicit TWriteError(const std::string& path, const std::string& reason = {});
};

// "Unable to read <path>: <reason>": a file exists but its titles cannot be
// read, so no list can be given for it and no write may replace it.
class TReadError : public TStoreError {
  public:
    TReadError(const std::string& path, const std::string& reason);
    // Why, in plain words ("permission denied").
    const std::string& Reason() const { return reason_; }

  private:
    std::string reason_;
};

// Another run holds the data folder longer than a command may wait for it.
class TFolderBusyError : public TStoreError {
  public:
    explicit TFolderBusyError(const std::string& directory);
    const std::string& Directory() const { return directory_; }

  private:
    std::string directory_;
};

// "Cannot create file <path>": an output file could not be created.
class TCreateFileError : public TStoreError {
  public:
    explicit TCreateFileError(const std::string& path);
};

// Input the store refuses before touching any file.
class TInputError : public TStoreError {
  public:
    using TStoreError::TStoreError;
};

// A title name the file format cannot hold (empty, "Lista", "=", "[", ";",
// control characters).
class TInvalidNameError : public TInputError {
  public:
    using TInputError::TInputError;
};

// A value holding a line break, which would end its line in the file, or
// another control character but TAB, which no data file holds.
class TInvalidValueError : public TInputError {
  public:
    using TInputError::TInputError;
};

// A refused scrambler setting: "Max. length 4 characters", "Value not allowed".
class TCryptSettingError : public TInputError {
  public:
    using TInputError::TInputError;
};
