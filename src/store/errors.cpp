#include "store/errors.h"

TWriteError::TWriteError(const std::string& path) : TStoreError("Unable to write to " + path) {}

TCreateFileError::TCreateFileError(const std::string& path)
    : TStoreError("Cannot create file " + path) {}
