/*
 * Implements the tween handle: setters write fields of a core that copies of the handle share, and
 * queries read them back. Timing and control calls go through Controllable, which turns away a
 * tween nested in a sequence, while the link and the callbacks are set without that check. An
 * empty handle ignores setters and answers queries with false or 0.
 */
#include "engine/anim/Tween.h"

#include <algorithm>

#include "engine/anim/TweenCore.h"
#include "engine/core/Log.h"

namespace engine {

// A null result tells the caller to do nothing. Nested tweens are refused because the sequence
// read their delay and duration when it placed them, and a later change would not move its
// timeline.
detail::TweenCore* Tween::Controllable(const char* what) const {
    if (!core) return nullptr;
    if (core->parent) {
        Log::Warning("Tween: {0} has no effect on a tween nested in a sequence", what);
        return nullptr;
    }
    return core.get();
}

bool Tween::IsActive() const { return core && !core->killed; }
bool Tween::IsPlaying() const { return IsActive() && core->begun && !core->paused; }
// Stays true after the end: Finish(true) sets both `completed` and `killed`, so such a tween is
// complete but no longer active.
bool Tween::IsComplete() const { return core && core->completed; }

Tween& Tween::SetEase(Ease ease) {
    if (auto* c = Controllable("SetEase")) c->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* c = Controllable("SetLoops")) {
        // Stores any negative count as -1 and raises 0 to 1, since Split takes `loops - 1` as the
        // index of the last cycle.
        c->loops = loops < 0 ? -1 : std::max(1, loops);
        c->loopType = type;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto* c = Controllable("SetDelay")) c->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetUnscaled(bool value) {
    if (auto* c = Controllable("SetUnscaled")) c->unscaled = value;
    return *this;
}

Tween& Tween::SetLink(const Object& owner) {
    if (core) {
        core->link = Ref<Object>(const_cast<Object*>(&owner));
        // Tells a link whose object was deleted from one that was never set; the Ref is null in
        // both cases.
        core->hasLink = true;
    }
    return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
    if (core) core->onStart = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (core) core->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (core) core->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
    if (core) core->onKill = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    if (auto* c = Controllable("Kill")) c->Finish(complete);
}

void Tween::Pause() {
    if (auto* c = Controllable("Pause")) c->paused = true;
}

void Tween::Play() {
    if (auto* c = Controllable("Play")) c->paused = false;
}

float Tween::Duration(bool includeLoops) const {
    if (!core) return 0;
    if (!includeLoops) return core->duration;
    // FullDuration gives infinity for endless loops, so they are answered here with -1.
    return core->loops < 0 ? -1.0f : static_cast<float>(core->FullDuration());
}

float Tween::Elapsed() const { return core && core->begun ? static_cast<float>(core->position) : 0.0f; }

}  // namespace engine
