/*
 * Runs layered animation state machines from a shared controller asset. Each layer keeps a current
 * state and, during a cross-fade, a next one, each with its own play time and the time up to which
 * its events have fired. Once per frame Advance moves those times, ends a finished fade, lets
 * ApplyLayer write the sampled values and fire events, and then lets TryTransitions choose a way
 * out. All of it works on the bound controller pointer plus runtime lists parallel to the
 * controller's parameters and layers, so EnsureBound must have succeeded before the private
 * helpers run. The controller's load-time checks and the codec for parameter kinds are here too.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/animation/animated_property.h"
#include "engine/animation/animation_codecs.h"
#include "engine/animation/animation_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"

namespace Engine {

void FieldCodec<AnimatorControllerParameterType>::Write(const AnimatorControllerParameterType& v, Json& j) {
    // Stores the numeric code, never the name; Read takes it back through its integer branch.
    j = static_cast<int>(v);
}

void FieldCodec<AnimatorControllerParameterType>::Read(AnimatorControllerParameterType& v, const Json& j,
                                                       LoadContext& ctx) {
    using T = AnimatorControllerParameterType;
    // Both spellings are accepted, code or name. JSON that is neither an integer nor a string,
    // such as null or a bool, ends at the last Fail.
    if (j.is_number_integer()) {
        const int code = j.get<int>();
        // The cast happens only after this test, so a code such as 2 never becomes an enum value
        // that the rest of the code has no case for.
        if (code == 1 || code == 3 || code == 4 || code == 9) {
            v = static_cast<T>(code);
            return;
        }
        ctx.Fail(LoadErrorKind::OutOfRange, "unknown parameter kind " + std::to_string(code));
    }
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if (s == "Float")
            v = T::Float;
        else if (s == "Int")
            v = T::Int;
        else if (s == "Bool")
            v = T::Bool;
        else if (s == "Trigger")
            v = T::Trigger;
        else
            ctx.Fail(LoadErrorKind::UnknownName, "unknown parameter kind \"" + s + "\"");
        return;
    }
    ctx.Fail("expected a parameter kind");
}

ENGINE_REGISTER(AnimatorController) {}
ENGINE_REGISTER(Animator) {}

// ---- controller ----

int AnimatorController::FindState(int layer, const std::string& stateName) const {
    // A bad layer index gives -1, the same answer as an unknown name, so callers need only one
    // test. Among states of equal name the first in the list wins.
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    const auto& states = layers[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

// Accepts the hash of the bare state name or of "Layer.State", the two hashes that InfoFor
// reports. Hashes are computed again for each state on every call, and the first match wins.
int AnimatorController::FindStateByHash(int layer, int shortNameHash) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    const auto& l = layers[static_cast<size_t>(layer)];
    for (size_t i = 0; i < l.states.size(); ++i)
        if (Animator::StringToHash(l.states[i].name) == shortNameHash ||
            Animator::StringToHash(l.name + "." + l.states[i].name) == shortNameHash)
            return static_cast<int>(i);
    return -1;
}

namespace {
// A layer without states animates nothing; a looping state whose clip lasts no time would repeat without
// end in one frame (it is shown as a one-second state that never moves).
void ValidateStates(const AnimatorControllerLayer& layer, LoadContext& ctx) {
    ctx.PushField("states");
    if (layer.states.empty()) ctx.Fail("layer \"" + layer.name + "\" has no states");
    for (size_t s = 0; s < layer.states.size(); ++s) {
        const AnimatorState& state = layer.states[s];
        const AnimationClip* clip = state.clip.Get();
        // Only a state that has a clip, loops by its own flag or the clip's, and has no positive
        // length is refused. A state without a clip passes, because ClipLength gives it a length
        // of its own.
        if (!clip || !(state.loop || clip->loop) || clip->length() > 0.0f) continue;
        ctx.PushIndex(s);
        ctx.PushField("clip");
        ctx.Fail("state \"" + state.name + "\" loops, but its clip \"" + clip->name() + "\" lasts 0 seconds");
    }
    ctx.PopField();
}
}  // namespace

// Checks by name everything that the runtime later looks up by name: default states, both ends of
// transitions and condition parameters. The pushed fields and indices record where in the asset a
// failure lies.
void AnimatorController::Validate(LoadContext& ctx) const {
    const auto hasParameter = [this](const std::string& name) {
        return std::any_of(parameters.begin(), parameters.end(),
                           [&](const auto& p) { return p.name == name; });
    };
    ctx.PushField("layers");
    if (layers.empty()) ctx.Fail("a controller needs a layer with states; this one has no layers");
    for (size_t l = 0; l < layers.size(); ++l) {
        const AnimatorControllerLayer& layer = layers[l];
        ctx.PushIndex(l);
        ValidateStates(layer, ctx);
        // The field is pushed only once the search has failed, so the reported location ends at
        // the field holding the bad name.
        const auto requireState = [&](const char* field, const std::string& state) {
            for (const AnimatorState& s : layer.states)
                if (s.name == state) return;
            ctx.PushField(field);
            ctx.Fail(LoadErrorKind::UnknownName,
                     "no state \"" + state + "\" in layer \"" + layer.name + "\"");
        };
        // An empty default is allowed: EnsureBound then starts the layer in its first state.
        if (!layer.defaultState.empty()) requireState("defaultState", layer.defaultState);
        const auto checkTransitions = [&](const char* list,
                                          const std::vector<AnimatorStateTransition>& transitions,
                                          bool fromAnyState) {
            ctx.PushField(list);
            for (size_t t = 0; t < transitions.size(); ++t) {
                const AnimatorStateTransition& tr = transitions[t];
                ctx.PushIndex(t);
                // An any-state transition may leave "from" empty, since TryTransitions does not
                // look at it there. If it is filled in, it must still name a state of this layer.
                if (!fromAnyState || !tr.from.empty()) requireState("from", tr.from);
                requireState("to", tr.to);
                // Only the parameter's existence is checked, not whether its kind suits the
                // condition mode; ConditionsMet gives every kind a numeric reading.
                for (size_t c = 0; c < tr.conditions.size(); ++c)
                    if (!hasParameter(tr.conditions[c].parameter)) {
                        ctx.PushField("conditions");
                        ctx.PushIndex(c);
                        ctx.PushField("parameter");
                        ctx.Fail(LoadErrorKind::UnknownName,
                                 "no parameter \"" + tr.conditions[c].parameter + "\" in this controller");
                    }
                // Removes the index pushed for this transition; the pop after the loop removes the
                // list's field.
                ctx.PopField();
            }
            ctx.PopField();
        };
        checkTransitions("transitions", layer.transitions, false);
        checkTransitions("anyStateTransitions", layer.anyStateTransitions, true);
        ctx.PopField();
    }
    ctx.PopField();
}

// ---- names ----

int Animator::StringToHash(const std::string& name) {
    // CRC-32 (IEEE), bitwise: names are short and hashed rarely.
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char ch : name) {
        crc ^= ch;
        // Subtracting the low bit from 0 gives a mask of all ones when the bit is set and zero
        // when it is clear, so the polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    // The conversion to int makes about half of all hashes negative, so a negative hash is an
    // ordinary value and cannot serve as a "not found" marker.
    return static_cast<int>(~crc);
}

// Matches "Walk" as well as "Base.Walk" for a state Walk in a layer Base.
bool AnimatorStateInfo::IsName(const std::string& name) const {
    const int h = Animator::StringToHash(name);
    return h == shortNameHash || h == fullPathHash;
}

// ---- binding ----

namespace {
// Seconds assumed for a state whose clip is missing or has no length. Being above zero, it lets
// times be divided by the state's length.
constexpr float kEmptyStateLength = 1.0f;
constexpr float kEventsFromStart = -1.0f;  // "fire events at time 0 too"
}  // namespace

// Builds the runtime state lazily, so parameters can be set or a state played before the first
// Advance. It is cheap when nothing changed and returns false when there is no controller.
bool Animator::EnsureBound() const {
    const AnimatorController* c = controller.Get();
    // Only the pointer is compared. Assigning another controller resets all parameters and layers
    // at the next call, while parameters or layers added to the same controller object go
    // unnoticed until Rebind.
    if (c == bound_) return c != nullptr;
    bound_ = c;
    values_.clear();
    layers_.clear();
    if (!c) return false;
    // One value per parameter in the same order, which is why an index from ParamIndex fits both
    // lists.
    for (const auto& p : c->parameters) values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    for (size_t i = 0; i < c->layers.size(); ++i) {
        LayerState ls;
        const auto& l = c->layers[i];
        // With no default name the first state is used. A layer without states gets -1, which
        // Advance and ApplyLayer skip.
        ls.state = l.defaultState.empty() ? (l.states.empty() ? -1 : 0)
                                          : c->FindState(static_cast<int>(i), l.defaultState);
        if (ls.state < 0 && !l.states.empty()) {
            Log::Warning("Animator: default state \"" + l.defaultState + "\" not found in layer " + l.name);
            ls.state = 0;
        }
        // Starting below zero lets the first ApplyLayer fire events placed at exactly time 0.
        ls.eventTime = kEventsFromStart;
        layers_.push_back(ls);
    }
    return true;
}

void Animator::Rebind() {
    // Forgetting the pointer makes EnsureBound see a change, so with a controller assigned all
    // parameters return to their defaults and every layer to its default state.
    bound_ = nullptr;
    EnsureBound();
}

void Animator::OnCreate() {
    EnsureBound();
}

void Animator::OnEnable() {
    // The system updates an animator only between this call and the matching Remove in OnDisable.
    // Without a runtime there is no system and nothing is registered.
    if (auto* s = AnimationSystem::Current()) s->Add(this);
}

void Animator::OnDisable() {
    if (auto* s = AnimationSystem::Current()) s->Remove(this);
}

// ---- parameters ----

const std::vector<AnimatorControllerParameter>& Animator::parameters() const {
    // Static because a reference is returned, which must outlive the call when no controller is
    // bound.
    static const std::vector<AnimatorControllerParameter> none;
    return EnsureBound() ? bound_->parameters : none;
}

bool Animator::HasParameter(const std::string& name) const {
    for (const auto& p : parameters())
        if (p.name == name) return true;
    return false;
}

// Shared lookup behind the setters and getters, with `op` naming the caller in the warning. On -1
// the setters change nothing and the getters return false or zero.
int Animator::ParamIndex(const std::string& name, AnimatorControllerParameterType want,
                         const char* op) const {
    if (EnsureBound()) {
        const auto& ps = bound_->parameters;
        for (size_t i = 0; i < ps.size(); ++i) {
            if (ps[i].name != name) continue;
            // The first parameter of that name decides: if its kind differs the search ends with a
            // warning instead of trying later ones.
            if (ps[i].type == want) return static_cast<int>(i);
            Log::Warning(std::string("Animator.") + op + ": parameter '" + name + "' of " +
                         gameObject()->name() + " has another type");
            return -1;
        }
    }
    Log::Warning(std::string("Animator.") + op + ": parameter '" + name + "' does not exist on " +
                 gameObject()->name());
    return -1;
}

void Animator::SetTrigger(const std::string& name) {
    int i = ParamIndex(name, AnimatorControllerParameterType::Trigger, "SetTrigger");
    // The flag stays set across frames until a transition that tests it is taken (see
    // ConsumeTriggers) or ResetTrigger clears it.
    if (i >= 0) values_[static_cast<size_t>(i)].b = true;
}
void Animator::ResetTrigger(const std::string& name) {
    int i = ParamIndex(name, AnimatorControllerParameterType::Trigger, "ResetTrigger");
    if (i >= 0) values_[static_cast<size_t>(i)].b = false;
}
void Animator::SetBool(const std::string& name, bool value) {
    int i = ParamIndex(name, AnimatorControllerParameterType::Bool, "SetBool");
    if (i >= 0) values_[static_cast<size_t>(i)].b = value;
}
bool Animator::GetBool(const std::string& name) const {
    int i = ParamIndex(name, AnimatorControllerParameterType::Bool, "GetBool");
    return i >= 0 && values_[static_cast<size_t>(i)].b;
}
void Animator::SetInteger(const std::string& name, int value) {
    int i = ParamIndex(name, AnimatorControllerParameterType::Int, "SetInteger");
    if (i >= 0) values_[static_cast<size_t>(i)].i = value;
}
int Animator::GetInteger(const std::string& name) const {
    int i = ParamIndex(name, AnimatorControllerParameterType::Int, "GetInteger");
    return i >= 0 ? values_[static_cast<size_t>(i)].i : 0;
}
void Animator::SetFloat(const std::string& name, float value) {
    int i = ParamIndex(name, AnimatorControllerParameterType::Float, "SetFloat");
    if (i >= 0) values_[static_cast<size_t>(i)].f = value;
}
float Animator::GetFloat(const std::string& name) const {
    int i = ParamIndex(name, AnimatorControllerParameterType::Float, "GetFloat");
    return i >= 0 ? values_[static_cast<size_t>(i)].f : 0.0f;
}

// ---- states ----

int Animator::layerCount() const {
    // Binds as a side effect. Range checks made against this count therefore also guarantee that
    // bound_ and layers_ are filled.
    return EnsureBound() ? static_cast<int>(bound_->layers.size()) : 0;
}

std::string Animator::GetLayerName(int layer) const {
    if (layer < 0 || layer >= layerCount()) return "";
    return bound_->layers[static_cast<size_t>(layer)].name;
}

namespace {
// No range checks: the layer and state must both be valid, so callers rule out a state of -1
// first.
const AnimatorState& StateOf(const AnimatorController& c, int layer, int state) {
    return c.layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
}
float ClipLength(const AnimatorState& s) {
    const AnimationClip* clip = s.clip.Get();
    const float len = clip ? clip->length() : 0.0f;
    // The result is above zero for every state, so callers divide by it without a check.
    return len > 0.0f ? len : kEmptyStateLength;
}
}  // namespace

// Seconds one pass takes at the state's own speed: a 2 s clip at speed 2 or -2 lasts 1 s. Speed 0
// would divide by zero, so the plain clip length is returned. The Animator's overall speed is not
// included.
float Animator::StateLength(int layer, int state) const {
    const AnimatorState& s = StateOf(*bound_, layer, state);
    const float sp = std::fabs(s.speed);
    return sp > 0.0f ? ClipLength(s) / sp : ClipLength(s);
}

bool Animator::StateLoops(int layer, int state) const {
    const AnimatorState& s = StateOf(*bound_, layer, state);
    return s.loop || (s.clip && s.clip->loop);
}

AnimatorStateInfo Animator::InfoFor(int layer, int state, float time) const {
    AnimatorStateInfo info;
    // A state of -1 yields a default info; this is how GetNextAnimatorStateInfo answers when no
    // transition is running.
    if (state < 0) return info;
    const auto& l = bound_->layers[static_cast<size_t>(layer)];
    const AnimatorState& s = StateOf(*bound_, layer, state);
    info.shortNameHash = StringToHash(s.name);
    info.fullPathHash = StringToHash(l.name + "." + s.name);
    // `time` already has the speed worked in, so it is divided by the clip's length and not by
    // StateLength. It is not wrapped: 3 s into a looping 2 s clip gives 1.5, one full pass and a
    // half.
    info.normalizedTime = time / ClipLength(s);
    info.length = StateLength(layer, state);
    info.speed = s.speed;
    info.loop = StateLoops(layer, state);
    return info;
}

namespace {
bool LayerValid(const Animator& a, int layer, const char* op) {
    // layerCount() also binds the controller, so the callers may index layers_ right after this
    // returns true.
    if (layer >= 0 && layer < a.layerCount()) return true;
    Log::Warning(std::string("Animator.") + op + ": invalid layer index " + std::to_string(layer));
    return false;
}
}  // namespace

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (!LayerValid(*this, layer, "GetCurrentAnimatorStateInfo")) return {};
    const LayerState& ls = layers_[static_cast<size_t>(layer)];
    return InfoFor(layer, ls.state, ls.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (!LayerValid(*this, layer, "GetNextAnimatorStateInfo")) return {};
    const LayerState& ls = layers_[static_cast<size_t>(layer)];
    return InfoFor(layer, ls.next, ls.nextTime);
}

bool Animator::IsInTransition(int layer) const {
    if (!LayerValid(*this, layer, "IsInTransition")) return false;
    return layers_[static_cast<size_t>(layer)].next >= 0;
}

// One index covers both lists, state transitions first and any-state ones after. With 3 and 2
// entries, index 4 is the second any-state transition and 5 gives nullptr, as does the -1 that
// means "no transition".
const AnimatorStateTransition* Animator::TransitionAt(int layer, int index) const {
    const auto& l = bound_->layers[static_cast<size_t>(layer)];
    if (index < 0) return nullptr;
    if (index < static_cast<int>(l.transitions.size())) return &l.transitions[static_cast<size_t>(index)];
    index -= static_cast<int>(l.transitions.size());
    if (index < static_cast<int>(l.anyStateTransitions.size()))
        return &l.anyStateTransitions[static_cast<size_t>(index)];
    return nullptr;
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) const {
    if (!LayerValid(*this, layer, "GetAnimatorTransitionInfo")) return {};
    const LayerState& ls = layers_[static_cast<size_t>(layer)];
    AnimatorTransitionInfo info;
    const AnimatorStateTransition* t = TransitionAt(layer, ls.transition);
    if (ls.next < 0 || !t) return info;
    const auto& l = bound_->layers[static_cast<size_t>(layer)];
    // The source name comes from the running state and not from the transition's "from", which may
    // be empty for an any-state transition.
    info.nameHash = StringToHash(l.states[static_cast<size_t>(ls.state)].name + "->" + t->to);
    info.duration = t->duration;
    // 0.1 s into a 0.25 s fade gives 0.4. A duration of 0 counts as complete, which also avoids
    // dividing by it.
    info.normalizedTime = t->duration > 0.0f ? std::min(1.0f, ls.transitionTime / t->duration) : 1.0f;
    return info;
}

// ---- play ----

namespace {
// Turns a fraction of the clip into seconds: 0.5 of a 2 s clip is 1 s. Negative infinity is a
// marker for "no start given": a state already playing keeps its time, any other starts at 0.
float StartTime(float normalizedTime, bool sameState, float currentTime, float clipLength) {
    if (std::isinf(normalizedTime) && normalizedTime < 0.0f) return sameState ? currentTime : 0.0f;
    if (std::isnan(normalizedTime)) return 0.0f;
    return normalizedTime * clipLength;
}
}  // namespace

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    if (!EnsureBound()) {
        Log::Warning("Animator.Play: " + gameObject()->name() + " has no controller");
        return;
    }
    if (layer >= layerCount()) {
        Log::Warning("Animator.Play: invalid layer index " + std::to_string(layer));
        return;
    }
    // A negative layer searches all layers and stops at the first that has the state; otherwise
    // the loop runs once, for the given layer.
    for (int l = layer < 0 ? 0 : layer; l < (layer < 0 ? layerCount() : layer + 1); ++l) {
        if (bound_->FindState(l, stateName) >= 0) {
            Play(StringToHash(stateName), l, normalizedTime);
            return;
        }
    }
    Log::Warning("Animator.Play: state \"" + stateName + "\" could not be found on " + gameObject()->name());
}

void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
    if (!EnsureBound()) {
        Log::Warning("Animator.Play: " + gameObject()->name() + " has no controller");
        return;
    }
    int state = -1;
    if (layer < 0) {
        // The hit's index is stored in `layer` because the code below uses it to index layers_. A
        // layer past the end skips both branches and ends in the warning with state still -1.
        for (int l = 0; l < layerCount() && state < 0; ++l)
            if ((state = bound_->FindStateByHash(l, stateNameHash)) >= 0) layer = l;
    } else if (layer < layerCount()) {
        state = bound_->FindStateByHash(layer, stateNameHash);
    }
    if (state < 0) {
        Log::Warning("Animator.Play: state hash " + std::to_string(stateNameHash) +
                     " could not be found on " + gameObject()->name());
        return;
    }
    LayerState& ls = layers_[static_cast<size_t>(layer)];
    // A state that is fading out does not count as already playing, so playing it again without a
    // start time restarts it at 0.
    const float start = StartTime(normalizedTime, ls.state == state && ls.next < 0, ls.time,
                                  ClipLength(StateOf(*bound_, layer, state)));
    // Asking for the state that already plays, at its present time, leaves eventTime alone.
    // Calling Play every frame this way neither repeats nor skips events.
    const bool restarted = ls.state != state || start != ls.time;
    ls.state = state;
    ls.time = start;
    // Play cuts a running fade short: the fields below return to their "no transition" values.
    ls.next = -1;
    ls.transition = -1;
    ls.transitionTime = 0.0f;
    // Event ranges exclude their start, so starting at 0.5 s skips events up to and including 0.5,
    // while starting at 0 also fires those at 0.
    if (restarted) ls.eventTime = start > 0.0f ? start : kEventsFromStart;
}

// ---- transitions ----

bool Animator::ConditionsMet(const AnimatorStateTransition& t) const {
    // All conditions must hold, and an empty list counts as met, so a transition with only an exit
    // time passes. A condition on an unknown parameter fails the whole transition.
    const auto& ps = bound_->parameters;
    for (const auto& c : t.conditions) {
        int i = -1;
        for (size_t k = 0; k < ps.size(); ++k)
            if (ps[k].name == c.parameter) i = static_cast<int>(k);
        if (i < 0) return false;
        const auto& p = ps[static_cast<size_t>(i)];
        const ParamValue& v = values_[static_cast<size_t>(i)];
        const bool isFlag = p.type == AnimatorControllerParameterType::Bool ||
                            p.type == AnimatorControllerParameterType::Trigger;
        // Flags read as 1 or 0, so the comparing modes work on them too: Greater with threshold
        // 0.5 holds for a set Bool.
        const float number = p.type == AnimatorControllerParameterType::Float ? v.f
                             : p.type == AnimatorControllerParameterType::Int ? static_cast<float>(v.i)
                                                                              : (v.b ? 1.0f : 0.0f);
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = isFlag ? v.b : number != 0.0f;
                break;
            case AnimatorConditionMode::IfNot:
                ok = isFlag ? !v.b : number == 0.0f;
                break;
            case AnimatorConditionMode::Greater:
                ok = number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = number < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // An exact comparison, dependable for ints and flags but rarely met by a float
                // that was computed.
                ok = number == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = number != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Called only after a transition has passed every test and its destination was found. Candidates
// that were turned down leave their triggers set for a later frame.
void Animator::ConsumeTriggers(const AnimatorStateTransition& t) {
    const auto& ps = bound_->parameters;
    for (const auto& c : t.conditions)
        for (size_t k = 0; k < ps.size(); ++k)
            if (ps[k].name == c.parameter && ps[k].type == AnimatorControllerParameterType::Trigger)
                values_[k].b = false;
}

void Animator::TryTransitions(int layer) {
    LayerState& ls = layers_[static_cast<size_t>(layer)];
    // A running fade blocks all new transitions, any-state ones included, until Advance ends it or
    // Play cancels it.
    if (ls.state < 0 || ls.next >= 0) return;
    const auto& l = bound_->layers[static_cast<size_t>(layer)];
    const std::string& current = l.states[static_cast<size_t>(ls.state)].name;
    // Counted over all passes, not wrapped. An exit time of 0.9 on a looping state is therefore
    // met at 1.2 as well, and stays met while the time grows.
    const float normalized = ls.time / ClipLength(l.states[static_cast<size_t>(ls.state)]);
    const int stateCount = static_cast<int>(l.transitions.size());
    const int total = stateCount + static_cast<int>(l.anyStateTransitions.size());
    // Pass 0 covers the any-state part of the shared index range and pass 1 the state's own. With
    // 3 state and 2 any-state transitions the order is 3, 4, 0, 1, 2, and the first that qualifies
    // is taken.
    for (int pass = 0; pass < 2; ++pass) {
        // Any-state transitions first.
        for (int index = pass == 0 ? stateCount : 0; index < (pass == 0 ? total : stateCount); ++index) {
            const AnimatorStateTransition& t = *TransitionAt(layer, index);
            const bool anyState = index >= stateCount;
            if (!anyState && t.from != current) continue;
            if (anyState && t.to == current && !t.canTransitionToSelf) continue;
            if (!t.hasExitTime && t.conditions.empty()) continue;  // would fire every frame
            // An exit time does not replace the conditions; where both are present, both must be
            // met.
            if (t.hasExitTime && normalized < t.exitTime) continue;
            if (!ConditionsMet(t)) continue;
            const int dest = bound_->FindState(layer, t.to);
            if (dest < 0) {
                Log::Warning("Animator: transition to unknown state \"" + t.to + "\" in layer " + l.name);
                continue;
            }
            ConsumeTriggers(t);
            // The offset is a fraction of the destination's clip: 0.25 into a 2 s clip starts at
            // 0.5 s.
            const float start = t.offset * ClipLength(l.states[static_cast<size_t>(dest)]);
            const float eventStart = start > 0.0f ? start : kEventsFromStart;
            // Without a duration the state changes here, and Advance notices the new index and
            // applies the layer again in the same frame. Otherwise only the destination is noted,
            // and the source stays current until Advance completes the fade.
            if (t.duration <= 0.0f) {
                ls.state = dest;
                ls.time = start;
                ls.eventTime = eventStart;
            } else {
                ls.next = dest;
                ls.nextTime = start;
                ls.nextEventTime = eventStart;
                ls.transition = index;
                ls.transitionTime = 0.0f;
            }
            return;
        }
    }
}

// ---- update ----

namespace {
// Clip time for sampling: wrapped when looping, held at the end otherwise.
float SampleTime(const AnimationClip& clip, float time, bool loop) {
    const float len = clip.length();
    // Also keeps fmod from dividing by zero.
    if (len <= 0.0f) return 0.0f;
    if (loop) {
        float t = std::fmod(time, len);
        // fmod keeps the sign of the time, which goes negative when playing backwards: -0.3 in a 1
        // s clip becomes 0.7.
        return t < 0.0f ? t + len : t;
    }
    return std::clamp(time, 0.0f, len);
}

struct Sampled {
    std::array<float, 4> values{};
    int count = 0;
};
using Pose = std::map<std::tuple<std::string, std::string, std::string>, Sampled>;

// Samples a clip into memory instead of into objects, so two clips can be blended before anything
// is written. Curves past the fourth are ignored, and a later binding for the same path, type and
// property replaces an earlier one.
void Collect(const AnimationClip& clip, float t, Pose& pose) {
    for (const auto& b : clip.curves) {
        Sampled s;
        s.count = static_cast<int>(std::min<size_t>(b.curves.size(), 4));
        for (int i = 0; i < s.count; ++i)
            s.values[static_cast<size_t>(i)] = b.curves[static_cast<size_t>(i)].Evaluate(t);
        if (s.count > 0) pose[{b.path, b.type, b.property}] = s;
    }
}
}  // namespace

// Writes the layer's values for the present times, then fires the events passed since the last
// call. Advance may call it twice in a frame, and the event times keep the second call from
// repeating events.
void Animator::ApplyLayer(int layer) {
    LayerState& ls = layers_[static_cast<size_t>(layer)];
    if (ls.state < 0) return;
    GameObject& root = *gameObject();
    // Tested after the events have fired, to find out whether a receiver destroyed the object.
    Ref<GameObject> keep(&root);
    const AnimatorState& cur = StateOf(*bound_, layer, ls.state);
    const AnimatorState* nxt = ls.next >= 0 ? &StateOf(*bound_, layer, ls.next) : nullptr;
    const bool curLoop = StateLoops(layer, ls.state);

    // With one state there is nothing to mix, so the clip writes straight to the objects without
    // building a pose.
    if (nxt == nullptr) {
        if (const AnimationClip* clip = cur.clip.Get())
            clip->SampleAnimation(root, SampleTime(*clip, ls.time, curLoop));
    } else {
        Pose a, b;
        if (const AnimationClip* clip = cur.clip.Get())
            Collect(*clip, SampleTime(*clip, ls.time, curLoop), a);
        if (const AnimationClip* clip = nxt->clip.Get())
            Collect(*clip, SampleTime(*clip, ls.nextTime, StateLoops(layer, ls.next)), b);
        const AnimatorStateTransition* t = TransitionAt(layer, ls.transition);
        const float w =
            t && t->duration > 0.0f ? std::clamp(ls.transitionTime / t->duration, 0.0f, 1.0f) : 1.0f;
        for (auto& [key, s] : b) {
            auto it = a.find(key);
            // A property missing from the source, or with another number of components there,
            // takes the destination's value in full from the start of the fade.
            if (it == a.end() || it->second.count != s.count) continue;
            for (int i = 0; i < s.count; ++i) {
                const size_t k = static_cast<size_t>(i);
                // Linear mix: source 2, destination 6 and weight 0.25 give 3.
                s.values[k] = it->second.values[k] + (s.values[k] - it->second.values[k]) * w;
            }
        }
        // Properties that only the source animates are held at its value for the whole fade.
        for (const auto& [key, s] : a)
            if (!b.count(key)) b[key] = s;
        for (const auto& [key, s] : b)
            AnimatedProperty::Apply(root, std::get<0>(key), std::get<1>(key), std::get<2>(key),
                                    s.values.data(), s.count);
    }

    // Events after the values; a receiver may Play another state or destroy the object.
    const int state = ls.state, next = ls.next;
    // The ranges are copied and the stored event times moved on before any receiver runs. A Play
    // called from an event can then set new event times without their being overwritten here.
    const float from = ls.eventTime, to = ls.time, nextFrom = ls.nextEventTime, nextTo = ls.nextTime;
    ls.eventTime = ls.time;
    ls.nextEventTime = ls.nextTime;
    if (const AnimationClip* clip = cur.clip.Get()) clip->FireEventsBetween(root, from, to, curLoop);
    // A receiver may have rebuilt layers_, leaving `ls` dangling, so from here on the layer is
    // looked up again by index.
    if (!keep || !bound_ || layers_.size() <= static_cast<size_t>(layer)) return;
    // If a receiver changed the state or ended the fade, the destination's events no longer apply
    // and are not fired.
    if (nxt && layers_[static_cast<size_t>(layer)].next == next &&
        layers_[static_cast<size_t>(layer)].state == state)
        if (const AnimationClip* clip = nxt->clip.Get())
            clip->FireEventsBetween(root, nextFrom, nextTo, StateLoops(layer, next));
}

void Animator::Advance(float deltaTime) {
    if (!EnsureBound()) return;
    // Remembered so that a rebind to another controller during an event can be noticed below.
    const AnimatorController* bound = bound_;
    const float dt = deltaTime * speed;
    for (int layer = 0; layer < static_cast<int>(layers_.size()); ++layer) {
        LayerState& ls = layers_[static_cast<size_t>(layer)];
        if (ls.state < 0) continue;
        // State speed scales only that state's clip time, while the fade runs on dt alone. With dt
        // 0.1 and a state speed of 2, the state moves 0.2 s and the fade 0.1 s.
        ls.time += dt * StateOf(*bound_, layer, ls.state).speed;
        if (ls.next >= 0) {
            ls.nextTime += dt * StateOf(*bound_, layer, ls.next).speed;
            ls.transitionTime += dt;
            const AnimatorStateTransition* t = TransitionAt(layer, ls.transition);
            // The fade also ends if its transition can no longer be found. The destination's time
            // and event time move over together, so it neither jumps nor fires events again.
            if (!t || ls.transitionTime >= t->duration) {
                // The source's remaining events are dropped with it; the destination carries on.
                ls.state = ls.next;
                ls.time = ls.nextTime;
                ls.eventTime = ls.nextEventTime;
                ls.next = -1;
                ls.transition = -1;
                ls.transitionTime = 0.0f;
            }
        }
        // The running state is written (and its events fired) up to now before it may be left, so a
        // state that ends into an instant transition still shows its last frame and end events.
        ApplyLayer(layer);
        if (bound_ != bound || layers_.size() <= static_cast<size_t>(layer)) return;  // an event rebound it
        const int before = layers_[static_cast<size_t>(layer)].state;
        TryTransitions(layer);
        // Only an instant transition changes the index here, and the new state is then shown in
        // this same frame. A fade, or an instant transition back into the same state, first shows
        // at the next Advance.
        if (layers_[static_cast<size_t>(layer)].state != before) ApplyLayer(layer);
        // The second ApplyLayer fires events as well, so the check for a rebind is needed again
        // before the next layer.
        if (bound_ != bound) return;
    }
}

}  // namespace Engine
