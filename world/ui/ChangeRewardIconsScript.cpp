/*
 * Both tools reach the icons through ForEachRewardIcon and differ in what they do to each.
 * ChangeIcon blanks the icon's own image and hangs a copy of the pattern below it, while
 * TurnAlfaToZero only recolours the image.
 */
#include "world/ui/ChangeRewardIconsScript.h"

#include "engine/core/Objects.h"
#include "engine/ui/Image.h"
#include "monetization/ObjectButtonRewardManager.h"

using engine::Image;
using engine::SceneObject;

namespace {

/// Calls `fn` with the reward icon and its image of each rewarded button among the direct children.
template <class Fn>
void ForEachRewardIcon(const SceneObject& container, Fn fn) {
    // A child without the manager, the icon or the icon's image is passed over, which is why `fn`
    // can take both as references.
    for (engine::Transform* child : container.transform.Children()) {
        const auto* reward = child->Owner().GetComponent<ObjectButtonRewardManager>();
        SceneObject* icon = reward ? reward->reward_icon.Get() : nullptr;
        Image* image = icon ? icon->GetComponent<Image>() : nullptr;
        if (image) fn(*icon, *image);
    }
}

}  // namespace

void ChangeRewardIconsScript::ChangeIcon() {
    const SceneObject* pattern = newRewardIcon.Get();
    ForEachRewardIcon(Owner(), [&](SceneObject& icon, Image& image) {
        image.color = engine::Color(0, 0, 0, 0);
        // The image is already transparent here, even when there is no pattern or no child to hold
        // the copy.
        if (!pattern || icon.transform.Children().empty()) return;
        SceneObject* copy =
            engine::Instantiate(*pattern, GetTransform().Position(), engine::Quaternion::identity);
        // The parent is set first, because the local scale, position and rotation that follow are
        // relative to it.
        copy->transform.SetParent(icon.transform.Children().front(), true);
        copy->transform.SetLocalScale(pattern->transform.LocalScale());
        copy->transform.SetLocalPosition(pattern->transform.LocalPosition());
        copy->transform.SetLocalRotation(pattern->transform.LocalRotation());
    });
}

void ChangeRewardIconsScript::TurnAlfaToZero() {
    const Image* pattern = transparentRewardIcon.Get();
    if (!pattern) return;
    ForEachRewardIcon(Owner(), [&](SceneObject&, Image& image) { image.color = pattern->color; });
}
