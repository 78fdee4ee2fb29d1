#pragma once
// Named analytics events with nested parameters. Events go to the installed sink; the default sink writes
// one log line per event ("Analytics: <name> <parameters as JSON>"). The analytics service plugs in as a sink.
// Threading: main thread only.

#include <functional>
#include <string_view>

#include "engine/io/Json.h"

class AnalyticsEvents {
public:
    using Sink = std::function<void(std::string_view name, const engine::Json& parameters)>;

    /// Sends one event: `parameters` is an object whose values are integers, floats or nested objects.
    static void Send(std::string_view name, const engine::Json& parameters);
    /// Replaces the sink; an empty function restores the default.
    static void SetSink(Sink sink);
    /// Counts one more under the preference key `key` and returns the new count.
    static int Count(std::string_view key);
};
