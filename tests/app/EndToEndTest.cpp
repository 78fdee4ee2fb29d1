// The game driven through its executable, headless, by scripted touches: start scene, menu, map choice and the
// first-start story, then walking, dying, continuing, restarting and going back to the menu, and shooting a
// building.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/FileIO.h"
#include "engine/math/Vector3.h"
#include "engine/render/Texture2D.h"

namespace {

namespace fs = std::filesystem;

/// One "report" line of a run.
struct Report {
    engine::Vector3 position;
    std::string scene;
    float health = -1;
};

struct GameRun {
    int exitCode = -1;
    std::string output;
    std::vector<Report> reports;   // player reports, in order
    std::vector<std::string> playerless;  // scenes reported without a player
    std::vector<std::pair<std::string, long long>> voxels;  // voxel reports: object name ("" for all), count
};

/// The menu part every run starts with on a fresh install: Play, the city, Start, and the story's slides.
constexpr const char* kToTheCity =
    "wait-scene Menu\n"
    "wait 0.3\n"
    "tap Play Button\n"
    "wait 0.3\n"
    "tap Big City Map Button\n"
    "wait 0.2\n"
    "tap Start Button\n"
    "wait 0.4\n"
    "tap Next Button\n"
    "wait 0.2\n"
    "tap Next Button\n"
    "wait 0.2\n"
    "tap Next Button\n"
    "wait-scene City\n"
    "wait 1.0\n";

class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = VS_GAME_EXE;
        ASSERT_TRUE(fs::exists(game)) << game;
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);  // no display needed
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        folder = fs::temp_directory_path() /
                 ("vs-e2e-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        std::error_code ec;
        if (!HasFailure()) fs::remove_all(folder, ec);
    }

    /// Runs the game headless on `script` with a fresh data folder; `screenshot` is written after the last frame.
    GameRun Play(const std::string& script, const fs::path& screenshot = {}) {
        const fs::path scriptFile = folder / "play.script";
        std::ofstream(scriptFile) << script;
        std::string command = "\"" + game + "\" --headless --seed 7 --data \"" + (folder / "data").string() +
                              "\" --script \"" + scriptFile.string() + "\"";
        if (!screenshot.empty()) command += " --screenshot \"" + screenshot.string() + "\"";
        command += " 2>&1";
        GameRun run;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return run;
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
        const int status = ::pclose(pipe);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;

        static const std::regex player(
            R"(script: player at \(([-0-9.]+), ([-0-9.]+), ([-0-9.]+)\) in (\S+) health ([-0-9.]+))");
        static const std::regex nobody(R"(script: no player in (\S+))");
        static const std::regex allVoxels(R"(script: voxels of all buildings (\d+) in \d+)");
        static const std::regex voxels(R"(script: voxels of (.+) (\d+)\s*$)");
        std::smatch m;
        std::istringstream lines(run.output);
        for (std::string line; std::getline(lines, line);) {
            if (std::regex_search(line, m, player))
                run.reports.push_back({{std::stof(m[1]), std::stof(m[2]), std::stof(m[3])}, m[4], std::stof(m[5])});
            else if (std::regex_search(line, m, nobody))
                run.playerless.push_back(m[1]);
            else if (std::regex_search(line, m, allVoxels))
                run.voxels.emplace_back("", std::stoll(m[1]));
            else if (std::regex_search(line, m, voxels))
                run.voxels.emplace_back(m[1], std::stoll(m[2]));
        }
        return run;
    }

    /// The picture written by a run.
    static std::optional<engine::Texture2D> Picture(const fs::path& file) {
        std::optional<std::vector<uint8_t>> bytes = engine::ReadBinaryFile(file.string());
        if (!bytes) return std::nullopt;
        engine::Texture2D picture(1, 1);
        if (!picture.LoadImage(*bytes)) return std::nullopt;
        return picture;
    }

    std::string game;
    fs::path folder;
};

/// Script lines that hold the move stick pushed fully forward (`forward`) or back for `seconds`, then let go.
/// The move area covers the left of the screen; 120 px is past the stick's radius.
std::string Walk(bool forward, const char* seconds) {
    return std::string("press-at 1 0.2 0.3\nwait 0.05\nmove 1 0 ") + (forward ? "120" : "-120") + "\nwait " +
           seconds + "\nrelease 1\n";
}

bool Near(engine::Color32 a, engine::Color32 b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

TEST_F(EndToEndTest, StartMenuBigCityThenWalkingForwardMovesThePlayer) {
    const fs::path shot = folder / "city.png";
    const GameRun run = Play(std::string(kToTheCity) +
                             "report\n" + Walk(true, "2.0") +
                             "wait 0.3\n"
                             "report\n"
                             "quit\n",
                         shot);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.reports.size(), 2u) << run.output;
    const Report& before = run.reports[0];
    const Report& after = run.reports[1];
    EXPECT_EQ(before.scene, "City");
    EXPECT_EQ(after.scene, "City");
    // Two seconds at the walking speed of 5 m/s along the heading the player starts with (+z).
    EXPECT_NEAR(after.position.z - before.position.z, 10.0f, 1.0f);
    EXPECT_NEAR(after.position.x, before.position.x, 0.1f);
    EXPECT_NEAR(after.position.y, before.position.y, 0.1f);

    // The picture is the map seen from the street: sky above, ground below, not the menu.
    std::optional<engine::Texture2D> picture = Picture(shot);
    ASSERT_TRUE(picture.has_value());
    const engine::Color32 sky(140, 191, 242, 255);  // the player camera's clear colour
    const engine::Color32 menu(26, 31, 51, 255);     // the menu's background
    int skyPixels = 0, menuPixels = 0;
    for (const engine::Color32& p : picture->GetPixels32()) {
        skyPixels += Near(p, sky, 3);
        menuPixels += Near(p, menu, 3);
    }
    const int total = picture->Width() * picture->Height();
    EXPECT_GT(skyPixels, total / 20);
    EXPECT_LT(menuPixels, total / 100);
    EXPECT_TRUE(Near(picture->GetPixel32(picture->Width() / 2, picture->Height() - 5), sky, 3));
    const engine::Color32 street = picture->GetPixel32(picture->Width() / 2, picture->Height() / 6);
    EXPECT_FALSE(Near(street, sky, 30));
    EXPECT_LT(std::abs(street.r - street.b), 30);  // grey asphalt
}

TEST_F(EndToEndTest, HurtDieContinueRestartAndBackToTheMenu) {
    const GameRun run = Play(std::string(kToTheCity) +
                         Walk(false, "1.6") +  // backwards onto the test hazard 8 m behind the start
                         "wait 4\n"
                         "report\n"         // dead, the game frozen
                         "tap ContinueButton\n"
                         "wait 1.0\n"
                         "report\n"
                         "tap RestartButton\n"
                         "wait 0.5\n"
                         "report\n"         // back at the start, healthy
                         "tap SettingsButton\n"
                         "wait 0.2\n"
                         "tap MenuButton\n"
                         "wait-scene Start\n"
                         "report\n"
                         "wait-scene Menu\n"
                         "report\n"
                         "quit\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.reports.size(), 3u) << run.output;
    EXPECT_EQ(run.reports[0].health, 0);
    EXPECT_LT(run.reports[0].position.z, -6.0f);
    EXPECT_GT(run.reports[1].health, 0);
    EXPECT_EQ(run.reports[2].health, 100);
    EXPECT_NEAR(run.reports[2].position.x, 0.0f, 0.05f);
    EXPECT_NEAR(run.reports[2].position.z, 0.0f, 0.05f);
    EXPECT_EQ(run.playerless, (std::vector<std::string>{"Start", "Menu"}));
    EXPECT_NE(run.output.find("map_playtime"), std::string::npos);
}

TEST_F(EndToEndTest, JumpButtonHeldFliesTheJetpackAndThePlayerComesDown) {
    const GameRun run = Play(std::string(kToTheCity) +
                         "report\n"
                         "press 2 JumpButton\n"
                         "wait 1.0\n"
                         "report\n"
                         "release 2\n"
                         "wait 8\n"
                         "report\n"
                         "quit\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.reports.size(), 3u) << run.output;
    EXPECT_GT(run.reports[1].position.y, run.reports[0].position.y + 3);
    EXPECT_NEAR(run.reports[2].position.y, run.reports[0].position.y, 0.1f);
}

}  // namespace

namespace {

TEST_F(EndToEndTest, DraggingTheLookAreaTurnsTheWayThePlayerWalks) {
    const GameRun run = Play(std::string(kToTheCity) +
                             "press-at 3 0.7 0.5\n"  // the look area covers the right of the screen
                             "wait 0.05\n"
                             "move 3 30 0\n"
                             "wait 0.05\n"
                             "move 3 60 0\n"
                             "wait 0.05\n"
                             "release 3\n"
                             "wait 0.2\n"
                             "report\n" + Walk(true, "1.0") +
                             "wait 0.2\n"
                             "report\n"
                             "quit\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.reports.size(), 2u) << run.output;
    const engine::Vector3 walked = run.reports[1].position - run.reports[0].position;
    EXPECT_NEAR(run.reports[0].position.x, 0.0f, 1e-3f);  // looking alone does not move
    EXPECT_GT(walked.x, 0.5f);                            // a drag to the right turns right
    EXPECT_GT(walked.z, 0.0f);
    EXPECT_NEAR(std::sqrt(walked.x * walked.x + walked.z * walked.z), 5.0f, 0.5f);
}

}  // namespace

namespace {

TEST_F(EndToEndTest, GetInTheCarDriveItForwardAndGetOutFurtherOn) {
    const GameRun run = Play(std::string(kToTheCity) +
                             "report\n"
                             "tap GetInButton\n"  // the map's car stands within reach of the start
                             "wait 0.3\n"
                             "report\n"           // seated: no player on foot
                             "press 1 ForwardButton\n"
                             "wait 2.0\n"
                             "release 1\n"
                             "wait 0.5\n"
                             "tap GetOutButton\n"
                             "wait 0.2\n"
                             "report\n"
                             "quit\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.reports.size(), 2u) << run.output;
    EXPECT_EQ(run.playerless, (std::vector<std::string>{"City"}));
    const engine::Vector3 moved = run.reports[1].position - run.reports[0].position;
    // Beside the car at the offset he got in at: the car went straight ahead (+z) for two seconds.
    EXPECT_GT(moved.z, 4.0f);
    EXPECT_NEAR(moved.x, 0.0f, 0.3f);
    EXPECT_NE(run.output.find("Get In"), std::string::npos);
    EXPECT_NE(run.output.find("Get Out"), std::string::npos);
}

}  // namespace

namespace {

/// Pixels of the middle third of both pictures whose colours differ by more than `tolerance` in a channel.
int ChangedInTheMiddle(const engine::Texture2D& a, const engine::Texture2D& b, int tolerance) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
    int changed = 0;
    for (int y = a.Height() / 3; y < 2 * a.Height() / 3; ++y)
        for (int x = a.Width() / 3; x < 2 * a.Width() / 3; ++x)
            changed += !Near(a.GetPixel32(x, y), b.GetPixel32(x, y), tolerance);
    return changed;
}

// The rifle from the weapon bar, aimed at the first building on the right of the street: a second of fire takes
// voxels out of that building and no other, and the picture of the building changes where the sight rests.
TEST_F(EndToEndTest, HoldingFireWithTheRifleAtABuildingTakesOutItsVoxels) {
    const fs::path before = folder / "before.png";
    const fs::path after = folder / "after.png";
    const GameRun run = Play(std::string(kToTheCity) +
                             "tap akButton\n"
                             "press-at 3 0.7 0.5\n"  // turn right, toward "Building 1"
                             "wait 0.05\n"
                             "move 3 50 0\n"
                             "wait 0.05\n"
                             "move 3 100 0\n"
                             "wait 0.05\n"
                             "move 3 150 0\n"
                             "wait 0.05\n"
                             "release 3\n"
                             "wait 0.5\n"
                             "voxels\n"
                             "voxels Building 1\n"
                             "screenshot " + before.string() + "\n"
                             "press 4 FireButton\n"
                             "wait 1.0\n"
                             "release 4\n"
                             "wait 1.5\n"   // the last bullet lands and the building is re-meshed
                             "voxels\n"
                             "voxels Building 1\n"
                             "screenshot " + after.string() + "\n"
                             "quit\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.voxels.size(), 4u) << run.output;
    EXPECT_EQ(run.voxels[0].first, "");
    EXPECT_EQ(run.voxels[1].first, "Building 1");
    const long long allBefore = run.voxels[0].second, allAfter = run.voxels[2].second;
    const long long targetBefore = run.voxels[1].second, targetAfter = run.voxels[3].second;
    EXPECT_LT(targetAfter, targetBefore) << "the rifle's bullets took voxels out of the building aimed at";
    EXPECT_EQ(allBefore - allAfter, targetBefore - targetAfter) << "and out of no other building";

    std::optional<engine::Texture2D> first = Picture(before);
    std::optional<engine::Texture2D> second = Picture(after);
    ASSERT_TRUE(first && second);
    EXPECT_GT(ChangedInTheMiddle(*first, *second, 24), first->Width() * first->Height() / 200)
        << "the damage shows around the sight";
}

}  // namespace
