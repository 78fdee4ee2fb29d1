#pragma once
// The preference store: int, float and string values by key, kept in "prefs.json" in the persistent data
// folder.
//
// Threading: main thread only.

#include <string>
#include <string_view>

namespace engine {

/// Typed key-value preferences that survive restarts. Loaded on first access; written by Save().
class Prefs {
public:
    /// The int at `key`; `def` when the key is missing or holds a float, a string or an out-of-range number.
    static int GetInt(std::string_view key, int def = 0);
    /// Stores an int at `key`, replacing any value of any type.
    static void SetInt(std::string_view key, int value);

    /// The float at `key`, or the int there converted; `def` when missing or holding a string.
    static float GetFloat(std::string_view key, float def = 0);
    /// Stores a float at `key`, replacing any value of any type.
    static void SetFloat(std::string_view key, float value);

    /// The string at `key`; `def` when missing or holding a number.
    static std::string GetString(std::string_view key, std::string_view def = "");
    /// Stores a string at `key`, replacing any value of any type.
    static void SetString(std::string_view key, std::string_view value);

    /// True when `key` holds a value of any type.
    static bool HasKey(std::string_view key);
    /// Removes `key` (nothing happens when it is missing).
    static void DeleteKey(std::string_view key);
    /// Removes every key.
    static void DeleteAll();

    /// Writes unsaved changes to the file atomically (nothing happens without changes). On failure the store
    /// stays dirty and one line is logged; further failures in a row are not logged again.
    static void Save();
    /// True when a change has not been saved yet.
    static bool IsDirty();
    /// Drops unsaved changes and reads the file again from the current persistent data folder.
    static void Reload();
};

}  // namespace engine

// Rationale
// - The file is one JSON object: ints are JSON integers, floats JSON numbers with a fraction or exponent,
//   strings JSON strings. Reads are type-checked, except that a float read of an int key converts the int;
//   an int read never rounds a float. A value of any other JSON type (hand-edited files) reads as the default.
// - A missing file reads as an empty store (one info line). A corrupt file (not JSON, or not an object) reads as
//   empty with one error line and is renamed to "prefs.json.bad" (replacing an older one), so the next Save
//   never overwrites it silently.
// - The file's path is fixed when the store loads; Reload takes the persistent data folder again.
// - Save writes through WriteFileAtomic (temporary file, fsync, rename, folder fsync): after a crash the file
//   is the old or the new version. Non-finite floats are stored as null and read back as the default; invalid
//   UTF-8 in keys or strings is written as U+FFFD.
