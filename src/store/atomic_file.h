#pragma once

#include <optional>
#include <string>
#include <string_view>

// Replaces `path` with `bytes` so that a crash or a full disk leaves either the
// old content or the new one: a temporary beside the target, flushed, renamed
// over it, folder flushed. A symbolic link is followed and stays a link; its
// target is replaced. Returns false on failure, with no temporary left behind
// and the reason in plain words in `failure` when given; callers turn that
// into their own typed error (TWriteError, TCreateFileError). A failure before
// the rename leaves the target as it was; only a failure to flush the folder
// afterwards leaves the new content in place.
//
// A target the process may not write is refused as it stands: read-only (the
// file's read-only attribute on Windows), owned by another user (replacing it
// would make it ours), not a regular file, or a link to nothing. A replaced
// file keeps its mode, and its temporary never has wider permissions.
bool ReplaceFileAtomically(const std::string& path, std::string_view bytes,
                           std::string* failure = nullptr);

// ReplaceFileAtomically for a caller that reports a failure as
// TWriteError("Unable to write to <path>: <reason>").
void ReplaceFile(const std::string& path, std::string_view bytes);

// Temporaries are named "<file>.tmp<pid>.<n>". Those of processes that no
// longer run (killed during a write) are removed by the next replacement of
// the same file, and by this.
void RemoveStaleTemporaries(const std::string& path);

// The steps of ReplaceFileAtomically, in order.
enum class TReplaceStep { CheckTarget, CreateTemporary, Write, Flush, Rename, FlushDirectory };

// Test seam: the next replacement fails at `step` (a failed write stops
// half-way through the bytes), as a full disk or a crash would. Cleared once
// it has fired; nullopt clears it at once.
void FailNextReplaceAt(std::optional<TReplaceStep> step);
