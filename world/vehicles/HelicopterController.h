#pragma once
// A helicopter or jet. This holds the marker that the gravity gun classes as a vehicle; flight, rotors and the
// panel grow here.

#include "engine/core/Component.h"

/// On every helicopter and jet.
class HelicopterController : public engine::Behaviour<HelicopterController> {};
