#pragma once

#include "engine/core/Component.h"

/// Marker of building templates: the gravity gun classes a template that carries it as a building.
class BuildingScript : public engine::Behaviour<BuildingScript> {};
