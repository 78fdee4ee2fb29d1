#pragma once
// A candle's light that moves itself under the candle's voxel model once the model has been built as a sibling
// after it: from child 0 under child 1 once there are two children, from child 1 under child 2 once there are
// three. It then disables itself; until then it tries again each frame.
// Threading: main thread only.

#include "engine/core/Component.h"

/// On a candle's light object, a child of the candle.
class CandleLightScript : public engine::Behaviour<CandleLightScript> {
public:
    void Update() override;
};
