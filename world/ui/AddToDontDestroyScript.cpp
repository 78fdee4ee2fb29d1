/*
 * Hands its own object to the engine's keep-across-loads call on creation.
 */
#include "world/ui/AddToDontDestroyScript.h"

#include "engine/core/Objects.h"

void AddToDontDestroyScript::Awake() { engine::DontDestroyOnLoad(&Owner()); }
