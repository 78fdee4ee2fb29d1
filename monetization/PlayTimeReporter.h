#pragma once
// The map's play-time report: seconds of game time since the scene was loaded, sent once per reporter.

#include <string>

#include "engine/core/Component.h"

/// One per map scene.
class PlayTimeReporter : public engine::Behaviour<PlayTimeReporter> {
public:
    std::string _map_name = "Big-City";  ///< the map's name in the report
    bool isDataSent = false;             ///< "map_playtime" was sent
    bool isGameClosedDataSent = false;   ///< "overall_playtime" was sent

    /// Sends "map_playtime" {map name: seconds since the scene was loaded}, once.
    void MapClosed();
    /// Sends "overall_playtime" {"game_playtime": seconds since the application started}, once.
    void GameClosed();

    void Awake() override;
    void OnApplicationQuit() override;

private:
    double loadedAt = 0;  ///< game time when the scene was loaded, seconds
};
