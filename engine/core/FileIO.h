#pragma once
// Whole-file reads and crash-safe writes on the file system.
//
// Threading: every function may be called from any thread. Two writers of the same target race only on which
// complete version ends up there (each write uses its own temporary file).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The whole content of a regular file as text; nullopt when it is missing or unreadable. Logs nothing.
[[nodiscard]] std::optional<std::string> ReadTextFile(const std::string& path);

/// The whole content of a regular file as bytes; nullopt when it is missing or unreadable. Logs nothing.
[[nodiscard]] std::optional<std::vector<uint8_t>> ReadBinaryFile(const std::string& path);

/// True when `path` names an existing regular file (or a link to one).
[[nodiscard]] bool FileExists(const std::string& path);

/// Replaces `path` with `bytes` so that the target holds either its old or its new content, never a part.
/// On failure returns false with the target untouched, and logs one error line, or, when `error` is given,
/// stores the line's text there instead of logging it.
bool WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes, std::string* error = nullptr);
/// Text form of WriteFileAtomic.
bool WriteFileAtomic(const std::string& path, std::string_view text, std::string* error = nullptr);

/// Removes a file. True when no file is left at `path` (also when there was none); logs one line on failure.
bool DeleteFile(const std::string& path);

}  // namespace engine

// Rationale
// - Readers are silent because their callers report a missing file in their own words (often a fixed text);
//   writers log, since a failed write is never expected.
// - WriteFileAtomic writes "<path>.tmp-<pid>-<n>" in the target's folder, flushes it to disk (fsync), renames it
//   over the target and fsyncs the folder, so a crash or power loss at any point leaves the old or the new file.
//   A crash can leave the temporary file behind; nothing reads it, and it never replaces the target. The
//   target's folder must exist.
