#pragma once

#include <optional>
#include <string>
#include <string_view>

// The whole content of a file, or nothing when it is missing or unreadable.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Replaces `path` with `bytes` so that a crash or a full disk leaves either the
// old content or the new one: a temporary in the same directory, flushed,
// renamed over the target, directory flushed. Returns false on failure, with
// the target as it was and no temporary left behind; callers turn that into
// their own typed error (TWriteError, TCreateFileError).
bool ReplaceFileAtomically(const std::string& path, std::string_view bytes);
