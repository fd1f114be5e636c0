/*
 * Carries out one configured action, chosen by its type: a trigger, state or boolean on an
 * animator, or switching a list of objects on or off.
 */
#include "toolkit/trigger/consequence.h"

namespace StudioWorbel::Tools {

void Consequence::Resolve() const {
    switch (_type) {
        case Etype::AnimatorTrigger:
            if (_animator) _animator->SetTrigger(_name);
            break;
        case Etype::AnimatorToPlay:
            if (_animator) _animator->Play(_name);
            break;
        case Etype::AnimatorBoolean:
            if (_animator) _animator->SetBool(_name, _boolValue);
            break;
        case Etype::GameobjectToEnable:
        case Etype::GameobjectToDisable:
            // Both types share this loop; the comparison supplies true for enabling, false for
            // disabling.
            for (const auto& go : _gameObjects)
                if (go) go->SetActive(_type == Etype::GameobjectToEnable);
            break;
    }
}

}  // namespace StudioWorbel::Tools
