/*
 * Records the rest pose of each glove at start and puts both back to it whenever punching is
 * switched on or off. Start must run before the first press or release, because SetPunching writes
 * the recorded values without checking them. A missing glove is skipped on its own.
 */
#include "weapons/BoxingGlovesScript.h"

void BoxingGlovesScript::Start() {
    if (engine::SceneObject* l = left_glove.Get()) {
        left_glove_init_position = l->transform.LocalPosition();
        left_glove_init_localScale = l->transform.LocalScale();
    }
    if (engine::SceneObject* r = right_glove.Get()) {
        right_glove_init_position = r->transform.LocalPosition();
        right_glove_init_localScale = r->transform.LocalScale();
    }
}

void BoxingGlovesScript::SetPunching(bool on) {
    isPunching = on;
    if (engine::SceneObject* l = left_glove.Get()) {
        l->transform.SetLocalPosition(left_glove_init_position);
        l->transform.SetLocalScale(left_glove_init_localScale);
    }
    if (engine::SceneObject* r = right_glove.Get()) {
        r->transform.SetLocalPosition(right_glove_init_position);
        r->transform.SetLocalScale(right_glove_init_localScale);
    }
}
