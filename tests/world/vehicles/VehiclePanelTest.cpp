// The vehicle panel's controls: the steering wheel (the finger's angle around the centre, the dead zone, the
// clamp, the spring-back and the steering it sends) and the switch between control schemes with its saved index.
#include <cmath>

#include "engine/core/Prefs.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "tests/world/vehicles/VehicleScene.h"
#include "world/vehicles/SteeringWheel.h"
#include "world/vehicles/SwitchVehicleControllers.h"

using namespace engine;

namespace {

class SteeringWheelTest : public vs::test::VehicleScene {
protected:
    void BuildMoreExtras(Scene&) override {
        // The wheel's image sits at screen pixel (400, 200) of the overlay HUD.
        SceneObject* image = SceneObject::Create("Wheel", &vehiclePanel->transform);
        image->AddComponent<RectTransform>();
        image->transform.SetPosition({400, 200, 0});
        wheel = vehiclePanel->AddComponent<SteeringWheel>();
        wheel->UI_Element = image->AddComponent<Image>();
        wheel->_vehicle_driving = driving;
    }
    void SetUp() override {
        VehicleScene::SetUp();
        carObject = Car(PlayerAt() + Vector3(3, 0, 0));
        car = carObject->GetComponent<CarController>();
        Step();
        driving->GetInCar();  // shows the panel
        trigger = wheel->UI_Element->GetComponent<EventTrigger>();
        ASSERT_NE(trigger, nullptr);
        wheel->UI_Element->Owner().transform.SetPosition({400, 200, 0});  // layout may move it; pin the centre
    }
    /// A pointer event at (x, y) pixels.
    void Pointer(EventTriggerType type, float x, float y) {
        event.position = {x, y};
        switch (type) {
            case EventTriggerType::PointerDown: trigger->OnPointerDown(event); break;
            case EventTriggerType::Drag: trigger->OnDrag(event); break;
            case EventTriggerType::PointerUp: trigger->OnPointerUp(event); break;
            default: break;
        }
    }

    SteeringWheel* wheel = nullptr;
    SceneObject* carObject = nullptr;
    CarController* car = nullptr;
    EventTrigger* trigger = nullptr;
    PointerEventData event;
};

TEST_F(SteeringWheelTest, FollowsTheFingerRoundTheCentreAndSendsTheRatio) {
    Pointer(EventTriggerType::PointerDown, 400, 300);  // straight above the centre: 0 degrees from up
    EXPECT_TRUE(wheel->wheelBeingHeld);
    EXPECT_EQ(wheel->centerPoint, Vector2(400, 200));
    EXPECT_EQ(wheel->wheelPrevAngle, 0);
    Pointer(EventTriggerType::Drag, 500, 200);  // a quarter turn clockwise, right of the centre
    EXPECT_NEAR(wheel->GetAngle(), 90, 1e-3f);
    const float low = Vector2::Angle(Vector2::up, Vector2(10, -100));  // near the bottom, either side
    Pointer(EventTriggerType::Drag, 410, 100);
    EXPECT_NEAR(wheel->GetAngle(), low, 1e-3f);
    Pointer(EventTriggerType::Drag, 390, 100);  // across the bottom: the unsigned angle does not change
    EXPECT_NEAR(wheel->GetAngle(), low, 1e-3f);
    Pointer(EventTriggerType::Drag, 300, 200);  // on round the left side, still clockwise
    EXPECT_GT(low - (90 - low), 200);
    EXPECT_EQ(wheel->GetAngle(), 200);  // clamped at the maximum
    Step();
    EXPECT_EQ(car->horizontalInput, 1);
    EXPECT_NEAR(wheel->rectT->GetTransform().LocalEulerAngles().z, 360 - 200, 1e-2f);

    Pointer(EventTriggerType::Drag, 300, 100);  // back down the left side: counter-clockwise turns left
    EXPECT_NEAR(wheel->GetAngle(), 200 - (Vector2::Angle(Vector2::up, Vector2(-100, -100)) - 90), 1e-3f);
}

TEST_F(SteeringWheelTest, FingerNearTheCentreDoesNotTurnIt) {
    Pointer(EventTriggerType::PointerDown, 400, 300);
    Pointer(EventTriggerType::Drag, 415, 205);  // 15.8 pixels from the centre
    EXPECT_EQ(wheel->GetAngle(), 0);
    // The angle was still taken: leaving the dead zone at the same bearing turns nothing either.
    Pointer(EventTriggerType::Drag, 400 + 15 * 4, 200 + 5 * 4);
    EXPECT_NEAR(wheel->GetAngle(), 0, 1e-3f);
}

TEST_F(SteeringWheelTest, ReleasedWheelSpringsBackAtItsSpeedAndSendsZeroOnceBack) {
    Pointer(EventTriggerType::PointerDown, 400, 300);
    Pointer(EventTriggerType::Drag, 500, 200);
    Pointer(EventTriggerType::PointerUp, 500, 200);  // the release is a last drag step
    EXPECT_FALSE(wheel->wheelBeingHeld);
    EXPECT_NEAR(wheel->GetAngle(), 90, 1e-3f);
    Step();  // 0.02 s at 200 degrees per second
    EXPECT_NEAR(wheel->GetAngle(), 90 - 4, 1e-3f);
    EXPECT_NEAR(car->horizontalInput, (90 - 4) / 200.0f, 1e-5f);
    Step(21);  // 86 degrees need 21.5 steps: the 22nd step would pass 0 and stops there
    EXPECT_NEAR(wheel->GetAngle(), 2, 1e-3f);
    Step();
    EXPECT_EQ(wheel->GetAngle(), 0);
    EXPECT_EQ(car->horizontalInput, 0);
}

TEST_F(SteeringWheelTest, HeldWheelStaysWhereTheFingerIs) {
    Pointer(EventTriggerType::PointerDown, 400, 300);
    Pointer(EventTriggerType::Drag, 300, 200);  // left: -90
    Step(10);
    EXPECT_NEAR(wheel->GetAngle(), -90, 1e-3f);
    EXPECT_NEAR(car->horizontalInput, -0.45f, 1e-5f);
}

TEST_F(SteeringWheelTest, WithoutAMaximumItSendsNoSteering) {
    wheel->maximumSteeringAngle = 0;
    Pointer(EventTriggerType::PointerDown, 400, 300);
    Pointer(EventTriggerType::Drag, 500, 200);
    Step();
    EXPECT_EQ(wheel->GetClampedValue(), 0);
    EXPECT_EQ(car->horizontalInput, 0);
}

// ---- Control schemes ------------------------------------------------------------------------------------------

class SchemeSwitchTest : public vs::test::VehicleScene {
protected:
    void PrepareOptions() override {
        VehicleScene::PrepareOptions();
        Prefs::SetInt("CurVehicleControllers", saved);
    }
    void BuildMoreExtras(Scene&) override {
        switcher = vehiclePanel->AddComponent<SwitchVehicleControllers>();
        switcher->_vehicle_driving = driving;
        for (int i = 0; i < 2; ++i) {
            schemes[i] = SceneObject::Create("Scheme" + std::to_string(i), &vehiclePanel->transform);
            icons[i] = SceneObject::Create("Icon" + std::to_string(i), &vehiclePanel->transform);
            switcher->v_controllers.emplace_back(schemes[i]);
            switcher->v_controllers_icons.emplace_back(icons[i]);
        }
    }
    void ExpectShown(int index) const {
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(schemes[i]->ActiveSelf(), i == index) << "scheme " << i;
            EXPECT_EQ(icons[i]->ActiveSelf(), i == index) << "icon " << i;
        }
    }

    int saved = 0;
    SwitchVehicleControllers* switcher = nullptr;
    SceneObject* schemes[2] = {};
    SceneObject* icons[2] = {};
};

class SavedSchemeTest : public SchemeSwitchTest, public ::testing::WithParamInterface<int> {
protected:
    void PrepareOptions() override {
        saved = GetParam();
        SchemeSwitchTest::PrepareOptions();
    }
};

TEST_P(SavedSchemeTest, ShowsTheSavedSchemeAndTheButtonGoesOnToTheNext) {
    const int count = 2;
    vehiclePanel->SetActive(true);  // the switcher wakes when the panel first shows
    EXPECT_EQ(switcher->curVehContrINDEX, saved);
    ExpectShown(saved < count ? saved : -1);
    const int next = saved + 1 < count ? saved + 1 : 0;
    switcher->SwitchVehicleControllersMethod();
    ExpectShown(next);
    EXPECT_EQ(Prefs::GetInt("CurVehicleControllers"), next);
}

INSTANTIATE_TEST_SUITE_P(Saved, SavedSchemeTest, ::testing::Values(0, 1, 5));

TEST_F(SchemeSwitchTest, SwitchingCentresTheSteeringAndTheAircraftPanelHidesEveryScheme) {
    SceneObject* carObject = Car(PlayerAt() + Vector3(3, 0, 0));
    Step();
    driving->GetInCar();
    driving->SteeringWheelTurn(0.7f);
    switcher->SwitchVehicleControllersMethod();
    EXPECT_EQ(carObject->GetComponent<CarController>()->horizontalInput, 0);
    switcher->TurnOffAllTheControllers();
    ExpectShown(-1);
    switcher->TurnOnNeededControllersByIndex(0);
    ExpectShown(0);
}

}  // namespace
