// IReactions: something a thrown ball can hit.
//
// A ball (PushPaper) that touches any collider of a hierarchy calls Hit() on the IReactions component of
// that hierarchy's root object, so the reaction sits on the root and the colliders on its parts.
#pragma once

namespace StudioWorbel::WorbelColors {

class IReactions {
public:
    virtual ~IReactions() = default;
    // The object was hit by a thrown ball.
    virtual void Hit() = 0;
};

}  // namespace StudioWorbel::WorbelColors
