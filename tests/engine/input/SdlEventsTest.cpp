// SDL's events become the same input as injected ones: window points to pixels with y up, keys by name.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/input/Input.h"

namespace {

using namespace engine;

class SdlEvents : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("input", 0, 0, 320, 200, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        Input::Reset();
        Input::Init(true);
        Input::Update();  // drain what the window's creation queued
    }
    void TearDown() override {
        Input::Shutdown();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    SDL_Window* window = nullptr;
};

TEST_F(SdlEvents, MouseButtonsBecomeTouchesWithYUp) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(window);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = 30;
    e.button.y = 50;  // 50 points below the top of a 200-point window
    Push(e);
    Input::Update();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(30, 150));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(SdlEvents, KeysAreMappedAndRepeatsIgnored) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_f;
    Push(e);
    Input::Update();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F));
    e.key.repeat = 1;
    Push(e);
    Input::Update();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::F));  // a held key's repeats are not presses
    EXPECT_TRUE(Input::GetKey(KeyCode::F));
    e.type = SDL_KEYUP;
    e.key.repeat = 0;
    Push(e);
    e.type = SDL_QUIT;
    Push(e);
    Input::Update();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::F));
    EXPECT_TRUE(Input::QuitRequested());
}

}  // namespace
