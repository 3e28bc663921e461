/*
 * Builds the messages of the store's errors, adding a reason only when one is known.
 */
#include "store/errors.h"

namespace {

// A path "/d/f" with reason "permission denied" gives "Unable to write to /d/f: permission
// denied". An empty reason ends the message at the path.
std::string WithReason(std::string text, const std::string& reason) {
    return reason.empty() ? text : text + ": " + reason;
}

}  // namespace

TWriteError::TWriteError(const std::string& path, const std::string& reason)
    : TStoreError(WithReason("Unable to write to " + path, reason)) {}

TReadError::TReadError(const std::string& path, const std::string& reason)
    : TStoreError(WithReason("Unable to read " + path, reason)), reason_(reason) {}

TFolderBusyError::TFolderBusyError(const std::string& directory)
    : TStoreError("The data folder " + directory +
                  " is in use by another run of the program; try again in a moment"),
      directory_(directory) {}

TCreateFileError::TCreateFileError(const std::string& path)
    : TStoreError("Cannot create file " + path) {}
