// The back key (reported as "escape"): a stack of receivers held by the singleton `Exit`.
//
// Every element that the back key can close carries a receiver component (an `IBackButtonRegister`).
// A receiver pushes itself onto the stack whenever it becomes enabled; once per frame, after the
// frame's updates, a back press pops the newest receiver and calls its `ToResolve`. With nothing left
// on the stack the press runs `Exit::Execute()`, which quits the application.
//
//     auto* back = panel->AddComponent<BackButtonRegister>();      // hides `toRegister` on a press
//     back->backCallback = [this] { Close(); };                    // or runs this instead
//     back->ManualResolve();                                       // an on-screen close button
//
// The manager lives for the whole run (it survives scene loads). Receivers that are destroyed while
// stacked (with their scene) are dropped when a press reaches them, and the press goes on to the next
// live receiver below, so a scene change never leaves a press without an effect.
// Receivers are kept as weak handles; the stack lives with the manager.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "toolkit/containers/stack_list.h"
#include "toolkit/misc/mono_singleton.h"

namespace StudioWorbel::Tools {

// The base of every receiver: pushes itself onto the back stack when enabled.
class IBackButtonRegister : public Engine::Component {
    ENGINE_OBJECT(IBackButtonRegister, Engine::Component)
public:
    IBackButtonRegister() { SetWantsUpdates(false); }
    // What a back press that reaches this receiver does.
    virtual void ToResolve() = 0;

protected:
    void OnEnable() override;
};

class Exit : public MonoSingleton<Exit> {
    ENGINE_OBJECT(Exit, MonoSingleton<Exit>)
public:
    using Receiver = Engine::Ref<IBackButtonRegister>;

    // Pushes the receiver (again, if it is already there).
    void Add(IBackButtonRegister* toRegister);
    // Removes the oldest occurrence of the receiver, wherever it stands, without resolving it.
    void UnRegister(IBackButtonRegister* toUnRegister);
    // When the receiver is the top of the stack: pops it and resolves it. Otherwise nothing.
    void ClickAutoResolve(IBackButtonRegister* toUnRegister);
    // When the receiver is the newest live one: pops it (and the dead entries above it) without resolving
    // it; true when it did. The game's narrower UnRegister.
    bool UnRegisterTop(IBackButtonRegister* toUnRegister);
    // What a back press does when the stack is empty.
    virtual void Execute();
    static void ExitApps();

    // What one back press does now: the newest live receiver is popped and resolved, or Execute().
    void ResolveBackPress();

    void Init() override;

    const StackList<Receiver>& toInterract() const { return _toInterract; }
    // Live receivers, oldest first (for tools and tests).
    std::vector<IBackButtonRegister*> Receivers() const;
    bool Contains(const IBackButtonRegister* receiver) const;

protected:
    void LateUpdate() override;

private:
    StackList<Receiver> _toInterract;
};

// True in a frame where the back key went down (escape by key code or by name, or the "Cancel" button;
// all three arrive as "escape" here, and several in one frame count once).
bool BackKeyPressedThisFrame();

}  // namespace StudioWorbel::Tools
