#pragma once
// Fixture for tests that use the object model: a fresh engine (no scenes, routines or clocks) around each test.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"

namespace vs::test {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::SceneManager::LoadNow("Test", nullptr);
    }
    void TearDown() override { engine::Engine::Reset(); }

    /// Runs frames of 0.02 s (one physics step each).
    static void Step(int frames = 1) { engine::Engine::Frames(frames, 0.02f); }
};

}  // namespace vs::test
