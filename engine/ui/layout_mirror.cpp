/*
 * Decides whether a RectTransform is placed mirrored, from one global switch and the nearest
 * enabled LayoutMirror above it.
 */
#include "engine/ui/layout_mirror.h"

#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

ENGINE_REGISTER(LayoutMirror) {}

namespace {
bool g_rightToLeft = false;
}

void LayoutMirror::SetRightToLeft(bool rightToLeft) {
    g_rightToLeft = rightToLeft;
}

bool LayoutMirror::RightToLeft() {
    return g_rightToLeft;
}

bool LayoutMirror::Mirrors(const RectTransform& rt) {
    if (!g_rightToLeft) return false;  // the usual case costs one test
    // Starts at the parent, since a marker governs only what lies below its object; disabled
    // markers are passed over.
    for (Transform* t = rt.transform()->parent(); t; t = t->parent())
        for (LayoutMirror* m : t->gameObject()->GetComponents<LayoutMirror>())
            if (m->enabled()) return m->direction == Direction::FollowLanguage;
    return false;
}

}  // namespace Engine
