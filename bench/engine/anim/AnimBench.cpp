// Per-frame costs of animation: stepping many endless tweens, and many animators with a curve and an event.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Engine.h"
#include "engine/core/Objects.h"

namespace {

using namespace engine;

// Resets the engine before and after, so objects left by one size or benchmark do not add to the
// cost of the next.
void BM_EndlessTweens(benchmark::State& state) {
    Engine::Reset();
    SceneManager::LoadNow("Bench", nullptr);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        SceneObject* o = SceneObject::Create("Box");
        // With -1 loops a tween never finishes, so every timed frame steps all n of them.
        Tweens::Scale(o->transform, 1.2f, 0.5f).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) Engine::Frame(1.0f / 60);
    // Counts one item per tween per frame, which makes the rates for 100 and 1000 comparable.
    state.SetItemsProcessed(state.iterations() * n);
    Tweens::KillAll();
    Engine::Reset();
}
BENCHMARK(BM_EndlessTweens)->Arg(100)->Arg(1000);

void BM_Animators(benchmark::State& state) {
    Engine::Reset();
    SceneManager::LoadNow("Bench", nullptr);
    // One clip and one controller are shared by all bots, so n multiplies the animators and not
    // the animation data.
    auto clip = std::make_shared<AnimationClip>("swing", 1.0f, true);
    clip->AddCurve("", CurveProperty::LocalPosition, {{0, {0, 0, 0}}, {0.5f, {0, 1, 0}}, {1, {0, 0, 0}}});
    clip->AddEvent(0.5f, "Swing");
    auto controller = std::make_shared<AnimatorController>();
    controller->AddParameter("run", AnimatorParameterType::Bool);
    auto& layer = controller->AddLayer("Base");
    // Both transitions depend on "run", which the benchmark never sets, so it triggers no state
    // change itself.
    layer.AddState("Idle", clip).AddTransition("Run", {{"run", ConditionMode::If}});
    layer.AddState("Run", clip).AddTransition("Idle", {{"run", ConditionMode::IfNot}});
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        SceneObject* o = SceneObject::Create("Bot");
        o->AddComponent<Animator>()->controller = controller;
        // The handler is empty, so the event adds the cost of delivery alone.
        o->AddComponent<AnimationEventReceiver>()->On("Swing", [] {});
    }
    for (auto _ : state) Engine::Frame(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * n);
    Engine::Reset();
}
BENCHMARK(BM_Animators)->Arg(100)->Arg(1000);

}  // namespace
