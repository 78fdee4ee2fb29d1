/*
 * Bridges nlohmann-json and callers that want no exceptions: a parse failure becomes a logged line
 * plus nullopt, and dumping substitutes bad UTF-8.
 */
#include "engine/io/Json.h"

#include "engine/core/Log.h"

namespace engine {

std::optional<Json> ParseJson(std::string_view text, std::string_view nameForLog) {
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        Log::Error("Cannot parse {0}: {1}", nameForLog, e.what());
        return std::nullopt;
    }
}

std::string DumpJson(const Json& value, int indent) {
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
