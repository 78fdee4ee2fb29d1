/*
 * Works out the package and data folders and joins paths below them. Each folder is a
 * function-local static whose default is computed on first access; a setter then overwrites the
 * same string, so references returned earlier show the new value.
 */
#include "engine/core/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

std::string DefaultAssets() {
    if (const char* env = std::getenv("VS_ASSETS_DIR")) return env;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Looks beside the executable, then in each folder above it, stopping before the root:
        // /a/b/game tries /a/b/assets, then /a/assets.
        for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
            if (std::filesystem::is_directory(dir / "assets", ec)) return (dir / "assets").string();
        }
    }
    return "assets";
}

std::string DefaultPersistent() {
    if (const char* env = std::getenv("VS_DATA_DIR")) return env;
    // An empty variable counts as unset here and for HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/voxel-sandbox";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/voxel-sandbox";
    return "voxel-sandbox-data";
}

std::string& AssetsFolder() {
    static std::string folder = DefaultAssets();
    return folder;
}

std::string& DataFolder() {
    static std::string folder = DefaultPersistent();
    return folder;
}

}  // namespace

const std::string& Paths::Assets() { return AssetsFolder(); }
void Paths::SetAssets(std::string_view folder) { AssetsFolder() = folder; }

const std::string& Paths::PersistentData() {
    std::error_code ec;
    // Repeated on each call, so a folder set later is created too. With the error code a failure
    // does not throw, and the path is returned anyway.
    std::filesystem::create_directories(DataFolder(), ec);
    return DataFolder();
}

void Paths::SetPersistentData(std::string_view folder) { DataFolder() = folder; }

std::string Paths::Join(std::string_view folder, std::string_view relative) {
    // Returned as it is, because adding a slash would turn a relative path into an absolute one.
    if (folder.empty()) return std::string(relative);
    std::string out(folder);
    while (!out.empty() && out.back() == '/') out.pop_back();
    size_t skip = 0;
    while (skip < relative.size() && relative[skip] == '/') ++skip;
    // With both sides trimmed, "data//" and "/a" give "data/a", and a folder of "/" still gives
    // "/a".
    out += '/';
    out.append(relative.substr(skip));
    return out;
}

}  // namespace engine
