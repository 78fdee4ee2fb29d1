#pragma once
// Fixture for tests that draw: a fresh engine and the GL device on SDL's offscreen driver (no display needed),
// pinned to Mesa's llvmpipe so pictures repeat. A machine without it fails these tests rather than skipping.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "tests/support/EngineTest.h"

namespace vs::test {

class GpuTest : public EngineTest {
protected:
    void OpenDevice(int width, int height) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("GALLIUM_DRIVER", "llvmpipe", 0);
        engine::GraphicsSettings gs;
        gs.width = width;
        gs.height = height;
        gs.headless = true;
        ASSERT_TRUE(engine::Graphics::Init(gs)) << "no GL 3.3 device on the offscreen driver";
        // VS_ANY_RENDERER=1 lifts the pin, to measure another rasteriser's drift against the goldens.
        const char* any = std::getenv("VS_ANY_RENDERER");
        if (any && std::string(any) == "1") return;
        ASSERT_NE(engine::Graphics::RendererName().find("llvmpipe"), std::string::npos)
            << "pictures are pinned to llvmpipe, got " << engine::Graphics::RendererName();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Graphics::Shutdown();
    }
};

}  // namespace vs::test
