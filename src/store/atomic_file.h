#pragma once

#include <optional>
#include <string>
#include <string_view>

// The whole content of a file, or nothing when it is missing or unreadable.
std::optional<std::string> ReadWholeFile(const std::string& path);

// True when something exists at `path`, readable or not.
bool FileExists(const std::string& path);

// Replaces `path` with `bytes` so that a crash or a full disk leaves either the
// old content or the new one: a temporary in the same directory, flushed,
// renamed over the target, directory flushed. Returns false on failure, with
// no temporary left behind; callers turn that into their own typed error
// (TWriteError, TCreateFileError). A failure before the rename leaves the
// target as it was; only a failure to flush the directory afterwards leaves
// the new content in place. A target without write permission is refused, as
// the file's read-only attribute is on Windows; a replaced file keeps its mode.
bool ReplaceFileAtomically(const std::string& path, std::string_view bytes);

// The steps of ReplaceFileAtomically, in order.
enum class TReplaceStep { CheckTarget, CreateTemporary, Write, Flush, Rename, FlushDirectory };

// Test seam: the next replacement fails at `step` (a failed write stops
// half-way through the bytes), as a full disk or a crash would. Cleared once
// it has fired; nullopt clears it at once.
void FailNextReplaceAt(std::optional<TReplaceStep> step);
