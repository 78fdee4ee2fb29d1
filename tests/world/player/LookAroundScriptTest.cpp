// The look turn: pitch held within 89 degrees of the horizon, the dead spots at 0 and 180, the second
// application when a drag crosses the horizon upward; the drag handler and OnLook; the saved sensitivity.
#include <ostream>
#include <cmath>
#include <vector>

#include "engine/core/Prefs.h"
#include "engine/ui/PointerEventData.h"
#include "tests/support/EngineTest.h"
#include "world/player/LookAroundScript.h"

using namespace engine;

namespace {

struct TurnCase {
    const char* what;
    float pitch;   // Euler x before, degrees in [0, 360)
    float dy;      // vertical drag times the speed, degrees
    float expect;  // Euler x written, before the engine wraps it
};

void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.what; }


class LookTurnTable : public ::testing::TestWithParam<TurnCase> {};

TEST_P(LookTurnTable, Pitch) {
    const TurnCase& c = GetParam();
    // Speed 0.5 with a drag of 2*dy pixels gives dy degrees; the yaw moves by dx * speed.
    const Vector3 out = LookAroundScript::LookTurn({c.pitch, 30, 0}, {8, 2 * c.dy}, 0.5f);
    EXPECT_FLOAT_EQ(out.x, c.expect) << c.what;
    EXPECT_FLOAT_EQ(out.y, 34) << c.what;
    EXPECT_EQ(out.z, 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LookTurnTable,
    ::testing::Values(
        TurnCase{"looking down, turn up a little", 10, 5, 5},
        TurnCase{"looking down, turn further down", 10, -30, 40},
        TurnCase{"downward past 89 stops at 89", 10, -100, 89},
        TurnCase{"crossing the horizon upward applies the turn twice", 3, 5, 353},
        TurnCase{"far past the horizon upward stops at 271", 10, 150, 271},
        TurnCase{"looking up, turn further up", 300, 20, 280},
        TurnCase{"looking up past 89 stops at 271", 300, 50, 271},
        TurnCase{"looking up, turn down", 300, -50, 350},
        TurnCase{"from above the horizon downward past 89 stops at 449", 350, -100, 449},
        TurnCase{"exactly level does not pitch", 0, 30, 0},
        TurnCase{"exactly 180 does not pitch", 180, -30, 180}));

class LookAroundScriptTest : public vs::test::EngineTest {};

TEST_F(LookAroundScriptTest, DragTurnsTheControlledObjectAndRaisesOnLook) {
    SceneObject* turned = SceneObject::Create("Player");
    turned->transform.SetEulerAngles({20, 90, 0});
    auto* look = SceneObject::Create("LookArea")->AddComponent<LookAroundScript>();
    look->Camera = turned;
    std::vector<Vector2> heard;
    look->OnLook.Add([&](Vector2 d) { heard.push_back(d); });

    PointerEventData drag;
    drag.delta = {40, -100};
    look->OnDrag(drag);  // speed 0.1: yaw + 4, pitch 20 + 10
    const Vector3 e = turned->transform.EulerAngles();
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 94, 1e-3);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], Vector2(40, -100));

    drag.delta = {0, -1000};  // far down: held at 89
    look->OnDrag(drag);
    EXPECT_NEAR(turned->transform.EulerAngles().x, 89, 1e-3);
}

TEST_F(LookAroundScriptTest, ReleaseMarksTheLookTouchAndSavedSensitivityReplacesTheSpeed) {
    Prefs::DeleteAll();
    auto* plain = SceneObject::Create("A")->AddComponent<LookAroundScript>();
    EXPECT_FLOAT_EQ(plain->ReturnSensMultiplier(), 0.1f);
    PointerEventData press;
    press.pointerId = 1;
    plain->OnPointerDown(press);
    EXPECT_TRUE(plain->isPressed);
    plain->OnPointerUp(press);
    EXPECT_FALSE(plain->isPressed);
    EXPECT_EQ(Prefs::GetInt("LookTouchID"), 100000);

    Prefs::SetFloat("CamRotSensitivity", 0.35f);
    auto* tuned = SceneObject::Create("B")->AddComponent<LookAroundScript>();
    EXPECT_FLOAT_EQ(tuned->rotateSpeed, 0.35f);
    Prefs::DeleteAll();
}

}  // namespace
