#pragma once
// Whole-file reads and crash-safe writes. They live in engine/core (the preference store needs them and core
// cannot depend on io); this header is the io-side name for them.

#include "engine/core/FileIO.h"
