/*
 * Passes events to one replaceable sink, or to the log when it is empty, and keeps running counts
 * in the preferences.
 */
#include "monetization/AnalyticsEvents.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace {

AnalyticsEvents::Sink& CurrentSink() {
    // Created on first use, so a sink can be installed even during static initialization.
    static AnalyticsEvents::Sink sink;
    return sink;
}

}  // namespace

void AnalyticsEvents::Send(std::string_view name, const engine::Json& parameters) {
    if (auto& sink = CurrentSink()) {
        sink(name, parameters);
        return;
    }
    engine::Log::Info("Analytics: {0} {1}", name, engine::DumpJson(parameters));
}

void AnalyticsEvents::SetSink(Sink sink) { CurrentSink() = std::move(sink); }

int AnalyticsEvents::Count(std::string_view key) {
    int n = engine::Prefs::GetInt(key) + 1;
    engine::Prefs::SetInt(key, n);
    return n;
}
