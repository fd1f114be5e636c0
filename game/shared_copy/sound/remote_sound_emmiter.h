// RemoteSoundEmmiter: sound entry points for editor-bound event lists and animation events.
//
//     { "type": "RemoteSoundEmmiter", "resource": { "play": { ... } }, "preventRepeat": true }
//     onClick: [{ "target": "#bell", "component": "RemoteSoundEmmiter", "method": "PlayAudioBank" }]
//
// PlayAudioBank issues `resource` at this object's world position, with this object. PlayAudio3D plays a
// clip on a default source at this object's world position; with `preventRepeat` it refuses the clip it
// played last (remembered by hash code whether or not `preventRepeat` is set).
#pragma once

#include "engine/core/component.h"
#include "game/shared_copy/sound/play_audio.h"

namespace StudioWorbel::WorbelColors {

class RemoteSoundEmmiter : public Engine::Component {
    ENGINE_OBJECT(RemoteSoundEmmiter, Engine::Component)
public:
    PlayAudio resource;
    bool preventRepeat = false;
    int _lastClipID = -1;

    RemoteSoundEmmiter() { SetWantsUpdates(false); }

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("resource", resource);
        v("preventRepeat", preventRepeat);
    }

    void PlayAudioBank();
    void PlayAudio3D(Engine::AudioClip* clip);
    // The event-list form: anything that is not a clip plays nothing.
    void PlayAudio3D(Engine::Object* clip);
};

}  // namespace StudioWorbel::WorbelColors
