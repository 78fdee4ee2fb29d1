#pragma once
// Where the application package (the assets/ folder) and the persistent data folder are. Both are settings:
// the executable and tests set them once at start-up, before any scene loads.

#include <string>
#include <string_view>

namespace engine {

/// The two folders the game reads and writes.
class Paths {
public:
    /// The application package folder (read-only game data: models, fragment lists, sounds, fonts).
    static const std::string& Assets();
    static void SetAssets(std::string_view folder);

    /// The persistent data folder (preferences, saves). Created on first use.
    static const std::string& PersistentData();
    static void SetPersistentData(std::string_view folder);

    /// Joins a folder and a relative path with one '/'.
    static std::string Join(std::string_view folder, std::string_view relative);

    /// A path inside the package: Join(Assets(), relative).
    static std::string Asset(std::string_view relative) { return Join(Assets(), relative); }
};

}  // namespace engine
