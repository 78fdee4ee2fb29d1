/*
 * Stamps the game time in Awake and sends two reports, each behind its own flag, so quitting after
 * MapClosed has run does not send the map time again.
 */
#include "monetization/PlayTimeReporter.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "monetization/AnalyticsEvents.h"

void PlayTimeReporter::Awake() { loadedAt = engine::Time::GameTime(); }

void PlayTimeReporter::MapClosed() {
    if (isDataSent) return;
    // Loaded at 100 and closed at 160 reports 60 seconds.
    auto seconds = static_cast<float>(engine::Time::GameTime() - loadedAt);
    AnalyticsEvents::Send("map_playtime", engine::Json{{_map_name, seconds}});
    engine::Log::Info("{0} {1}", _map_name, seconds);
    isDataSent = true;
}

void PlayTimeReporter::GameClosed() {
    if (isGameClosedDataSent) return;
    auto seconds = static_cast<float>(engine::Time::GameTime());
    AnalyticsEvents::Send("overall_playtime", engine::Json{{"game_playtime", seconds}});
    engine::Log::Info("{0} {1}", _map_name, seconds);
    isGameClosedDataSent = true;
}

void PlayTimeReporter::OnApplicationQuit() {
    MapClosed();
    GameClosed();
}
