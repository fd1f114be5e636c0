/*
 * Copies an animated value into a shader override. OnEnable writes 1 and starts a sequence that
 * calls Step; OnDisable only raises abort_, which the next Step acts on. running_ keeps a quick
 * disable and enable from starting a second sequence.
 */
#include "game/painting/occlusion_shader.h"

#include "engine/core/reflect.h"
#include "game/shared_copy/coroutine_holder.h"

namespace StudioWorbel::WorbelColors {

void OcclusionShader::OnEnable() {
    renderer_ = GetComponent<Engine::Renderer>();
    block_ = Engine::MaterialPropertyBlock();
    occlusion = 1.0f;
    currentOcclu = 1.0f;
    Write();
    if (running_) {
        // Disabled and enabled again before the sequence saw it: keep that one going.
        abort_ = false;
        return;
    }
    running_ = true;
    // A weak handle: once the component is destroyed, Get gives null and the sequence ends.
    Engine::Ref<OcclusionShader> self(this);
    CoroutineHolder::HoldCoroutine(MakeStepSequence([self] {
                                       OcclusionShader* o = self.Get();
                                       return o && o->Step();
                                   }),
                                   true);
}

bool OcclusionShader::Step() {
    if (abort_) {
        // Both flags are cleared, so the next OnEnable starts a new sequence.
        abort_ = false;
        running_ = false;
        return false;
    }
    // Exact comparison is right here, as currentOcclu is a plain copy of occlusion.
    if (occlusion != currentOcclu) {
        currentOcclu = occlusion;
        Write();
    }
    return true;
}

void OcclusionShader::Write() {
    Engine::Renderer* r = renderer_.Get();
    if (!r) return;
    r->GetPropertyBlock(block_, 0);
    block_.SetFloat("_Occlu", currentOcclu);
    r->SetPropertyBlock(block_, 0);
}

ENGINE_REGISTER(OcclusionShader) {}

}  // namespace StudioWorbel::WorbelColors
