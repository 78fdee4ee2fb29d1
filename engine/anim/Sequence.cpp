/*
 * Forwards each builder call to the SequenceCore behind the handle, which holds the entries and
 * the length. Appending takes the current length as the start time, so the order of calls decides
 * the layout. On an empty handle, or one whose core is another kind of tween, the calls change
 * nothing and still return the handle.
 */
#include "engine/anim/Sequence.h"

#include "engine/anim/SequenceCore.h"

namespace engine {

namespace {
detail::SequenceCore* AsSequence(const std::shared_ptr<detail::TweenCore>& core) {
    return dynamic_cast<detail::SequenceCore*>(core.get());
}
}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
    if (auto* s = AsSequence(core)) s->Insert(s->Length(), tween.SharedCore());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    // After appending a 2 s tween and then a 1 s one, LastStart is 2, so the joined tween starts
    // at 2 as well.
    if (auto* s = AsSequence(core)) s->Insert(s->LastStart(), tween.SharedCore());
    return *this;
}

Sequence& Sequence::Insert(float at, const Tween& tween) {
    if (auto* s = AsSequence(core)) s->Insert(at, tween.SharedCore());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // Extend only grows the timeline, so a negative interval leaves the length as it is.
    if (auto* s = AsSequence(core)) s->Extend(s->Length() + seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (auto* s = AsSequence(core)) s->InsertCallback(s->Length(), std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    if (auto* s = AsSequence(core)) s->InsertCallback(at, std::move(fn));
    return *this;
}

}  // namespace engine
