#pragma once
// JSON values (nlohmann-json) with parse and dump helpers that never throw.
//
// Threading: values are plain data; the helpers may run on any thread.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

/// A JSON value. Objects keep their keys in insertion order, so records are written in declaration order and
/// dumps are deterministic.
using Json = nlohmann::ordered_json;

/// Parses `text`; nullopt and one error line (with `nameForLog` and the position) when it is not valid JSON.
[[nodiscard]] std::optional<Json> ParseJson(std::string_view text, std::string_view nameForLog = "JSON text");

/// The text of `value`: compact when indent < 0, else pretty with `indent` spaces. Invalid UTF-8 in strings is
/// replaced by U+FFFD instead of throwing.
[[nodiscard]] std::string DumpJson(const Json& value, int indent = -1);

}  // namespace engine
