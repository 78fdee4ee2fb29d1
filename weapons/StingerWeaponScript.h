#pragma once
// The stinger launcher of the roster: five rockets per load. This holds the load and the count the switcher
// reads; the launch and the steerable rocket grow here.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

/// On the launcher of the roster ("stinger").
class StingerWeaponScript : public engine::Behaviour<StingerWeaponScript> {
public:
    static constexpr int kLoad = 5;               ///< rockets of a load
    int cur_numOfBullets = 5;                     ///< rockets left
    int magazine_size = 5;                        ///< size of a full load
    engine::Ref<engine::Text> bullet_counter_text;  ///< shows cur_numOfBullets

    /// Loads 5 rockets and shows the count.
    void TurnOnWeapon();
    /// Launches one rocket when any is left.
    void Shoot();
    int ReturnCurNumberOfBullets() const { return cur_numOfBullets; }

private:
    void ShowCount();
};
