/*
 * Keeps the preferences as one JSON object in memory and writes them out only when Save is called.
 * Reads and changes go through Loaded, which reads the file on first use; a change marks the store
 * dirty, and a successful Save clears the mark. Save and IsDirty look at the state directly, so
 * they do not cause a load.
 */
#include "engine/core/Prefs.h"

#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine {

namespace {

using Json = nlohmann::json;

/// The store's state; `values` is always a JSON object once loaded.
struct Store {
    Json values = Json::object();
    std::string path;
    bool loaded = false;
    bool dirty = false;
    bool lastSaveFailed = false;
};

Store& State() {
    static Store store;
    return store;
}

void Load(Store& s) {
    // Everything is reset before the file is read, so each way out leaves a usable object, and a
    // failed read is not repeated on the next access.
    s.values = Json::object();
    s.dirty = false;
    s.lastSaveFailed = false;
    s.loaded = true;
    s.path = Paths::Join(Paths::PersistentData(), "prefs.json");

    auto text = ReadTextFile(s.path);
    if (!text) {
        Log::Info("No preferences file at \"{0}\"; starting with none", s.path);
        return;
    }
    std::string reason;
    try {
        // Bad syntax throws, while valid JSON of another kind, such as a list, only sets the
        // reason; both continue below at the step that moves the file aside.
        Json parsed = Json::parse(*text);
        if (parsed.is_object()) {
            s.values = std::move(parsed);
            return;
        }
        reason = std::string("the top level is ") + parsed.type_name() + ", not an object";
    } catch (const Json::exception& e) {
        reason = e.what();
    }
    std::string aside = s.path + ".bad";
    bool kept = std::rename(s.path.c_str(), aside.c_str()) == 0;
    Log::Error("Preferences file \"{0}\" is corrupt ({1}); {2}, starting with none", s.path, reason,
               kept ? "kept as \"" + aside + "\"" : std::string("it could not be moved aside"));
}

Store& Loaded() {
    Store& s = State();
    if (!s.loaded) Load(s);
    return s;
}

// The pointer leads into the store itself, so it is good only until the next change or reload.
const Json* Find(std::string_view key) {
    const Json& values = Loaded().values;
    auto it = values.find(key);
    return it == values.end() ? nullptr : &*it;
}

void Set(std::string_view key, Json value) {
    Store& s = Loaded();
    s.values[std::string(key)] = std::move(value);
    // Marked even when the new value equals the old one.
    s.dirty = true;
}

}  // namespace

int Prefs::GetInt(std::string_view key, int def) {
    const Json* v = Find(key);
    if (!v || !v->is_number_integer()) return def;
    // The parser stores non-negative integers as unsigned. Testing them as unsigned keeps a huge
    // value from wrapping to a negative one; 3000000000 exceeds the int range and gives the
    // default.
    if (v->is_number_unsigned()) {
        auto u = v->get<uint64_t>();
        return u <= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(u) : def;
    }
    auto i = v->get<int64_t>();
    return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max() ? static_cast<int>(i) : def;
}

void Prefs::SetInt(std::string_view key, int value) { Set(key, value); }

float Prefs::GetFloat(std::string_view key, float def) {
    const Json* v = Find(key);
    if (!v || !v->is_number()) return def;
    return static_cast<float>(v->get<double>());
}

// Each float is exactly representable as a double, so GetFloat's cast back returns the same finite
// value.
void Prefs::SetFloat(std::string_view key, float value) { Set(key, static_cast<double>(value)); }

std::string Prefs::GetString(std::string_view key, std::string_view def) {
    const Json* v = Find(key);
    if (!v || !v->is_string()) return std::string(def);
    return v->get<std::string>();
}

void Prefs::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool Prefs::HasKey(std::string_view key) { return Find(key) != nullptr; }

void Prefs::DeleteKey(std::string_view key) {
    Store& s = Loaded();
    auto it = s.values.find(key);
    // Returning before the mark avoids a file write when nothing was removed.
    if (it == s.values.end()) return;
    s.values.erase(it);
    s.dirty = true;
}

void Prefs::DeleteAll() {
    // Loading first matters: an unread store is empty, and the check below would leave the keys in
    // the file.
    Store& s = Loaded();
    if (s.values.empty()) return;
    s.values = Json::object();
    s.dirty = true;
}

void Prefs::Save() {
    Store& s = State();
    // Only a loaded store can be dirty, so the path is set whenever execution gets past this line.
    if (!s.dirty) return;
    // The library's default handler throws on invalid UTF-8, which would stop the whole store from
    // being saved.
    std::string text = s.values.dump(1, '\t', false, Json::error_handler_t::replace);
    text += '\n';
    std::string error;
    if (WriteFileAtomic(s.path, text, &error)) {
        s.dirty = false;
        s.lastSaveFailed = false;
        return;
    }
    // The frame loop retries every second while the store is dirty: report the first failure of a run only.
    if (!s.lastSaveFailed) Log::Error(error);
    s.lastSaveFailed = true;
}

bool Prefs::IsDirty() { return State().dirty; }

void Prefs::Reload() { Load(State()); }

}  // namespace engine
