/*
 * Runs designer-bound calls and converts them to and from JSON. Read fills the call list and,
 * under strict keys, defers CheckOperation until targets are resolved, so a bad method name fails
 * at load. Invoke looks up target and method again on each run, because the target may have died
 * since, and logs what it cannot call. Listeners added from code are neither written nor copied.
 */
#include "engine/core/events.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

namespace Engine {

// Sets *method only once a target is found, so callers must initialise it and test the returned
// pointer first.
Object* EventList::ResolveTarget(const EventCall& call, const MethodInfo** method) {
    Object* target = call.target.Get();
    if (!target) return nullptr;
    // The component name matters only when the target is a scene object. With a component as
    // target the name is ignored and the method is looked up on that component.
    if (auto* go = dynamic_cast<GameObject*>(target); go && !call.component.empty()) {
        const TypeInfo* type = TypeRegistry::Find(call.component);
        target = type ? go->GetComponent(*type) : nullptr;
        if (!target) return nullptr;
    }
    *method = target->GetType().FindMethod(call.method);
    return *method ? target : nullptr;
}

void EventList::Invoke() const {
    // A called method may edit this list; the copy keeps the walk valid and leaves such edits to
    // the next Invoke.
    const std::vector<EventCall> snapshot = calls;
    for (const EventCall& call : snapshot) {
        const MethodInfo* method = nullptr;
        Object* target = ResolveTarget(call, &method);
        if (!target) {
            Log::Error("Event call \"" + call.method + "\" has no live target with that operation");
            continue;
        }
        try {
            method->invoke(*target, call.argument);
        } catch (const std::exception& e) {
            Log::Error("Event call \"" + call.method + "\" on " + target->ToString() +
                       " failed: " + e.what());
        }
    }
    // Copied after the designer calls have run, so a listener added by one of them is heard in
    // this same Invoke, while one added by a listener waits for the next.
    const auto listeners = listeners_;
    for (const auto& l : listeners) {
        try {
            l();
        } catch (const std::exception& e) {
            Log::Error(std::string("Event listener failed: ") + e.what());
        }
    }
}

}  // namespace Engine

namespace Engine {

namespace {
const std::vector<std::string> kCallKeys = {"target", "component", "method", "int",
                                            "float",  "bool",      "string", "object"};

const char* ArgumentKindName(CallArgument::Kind kind) {
    switch (kind) {
        case CallArgument::Kind::None:
            return "no argument";
        case CallArgument::Kind::Bool:
            return "\"bool\"";
        case CallArgument::Kind::Int:
            return "\"int\"";
        case CallArgument::Kind::Float:
            return "\"float\"";
        case CallArgument::Kind::String:
            return "\"string\"";
        case CallArgument::Kind::Object:
            return "\"object\"";
    }
    return "an argument";
}

// Runs after the call's target is resolved: the operation must exist on what the call names.
void CheckOperation(void* target, std::string_view, LoadContext& ctx) {
    const EventCall& call = *static_cast<const EventCall*>(target);
    const TypeInfo* type = nullptr;
    // A named component class decides the type without looking at the target. Whether the object
    // really has such a component shows only in ResolveTarget, when the event is invoked.
    if (!call.component.empty()) {
        type = TypeRegistry::Find(call.component);
        if (!type) ctx.Fail(LoadErrorKind::UnknownName, "unknown component class \"" + call.component + "\"");
    } else if (Object* o = call.target.Get()) {
        type = &o->GetType();
    }
    if (!type) return;  // no target: nothing to check against
    const MethodInfo* method = type->FindMethod(call.method);
    if (!method)
        ctx.Fail(LoadErrorKind::UnknownName,
                 "\"" + type->name + "\" has no operation \"" + call.method + "\"");
    // A call without an argument passes for any operation. One that gives a "float" to an
    // operation taking an "int" fails.
    if (method->argument != call.argument.kind && call.argument.kind != CallArgument::Kind::None)
        ctx.Fail("operation \"" + call.method + "\" takes " + ArgumentKindName(method->argument) +
                 ", the call gives " + ArgumentKindName(call.argument.kind));
}
}  // namespace

// Accepts a bare array or an object holding it under "calls"; null gives an empty list. Previous
// calls are dropped first, while code listeners stay.
void FieldCodec<EventList>::Read(EventList& v, const Json& j, LoadContext& ctx) {
    v.calls.clear();
    if (j.is_null()) return;
    const Json* list = &j;
    if (j.is_object() && j.contains("calls")) list = &j["calls"];
    if (!list->is_array()) ctx.Expected("a list of calls", *list);
    // Sized once, before the loop, because the address of each call is handed to Defer. Growing
    // the vector call by call would move the elements and leave those addresses dangling.
    v.calls.resize(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& c = (*list)[i];
        EventCall& call = v.calls[i];
        ctx.PushIndex(i);
        if (!c.is_object()) ctx.Expected("a call (an object with a \"method\")", c);
        auto method = c.find("method");
        if (method == c.end() || !method->is_string()) {
            ctx.PushField("method");
            ctx.Fail("a call needs a \"method\"");
        }
        if (ctx.strictKeys) {
            // Counts the recognised keys present: {"method", "int"} gives 2.
            size_t known = 0;
            for (const std::string& key : kCallKeys) known += c.contains(key) ? 1 : 0;
            CheckUnknownKeys(c, known, kCallKeys, "an event call", {}, ctx);
        }
        call.method = method->get<std::string>();
        if (auto component = c.find("component"); component != c.end()) {
            ctx.PushField("component");
            FieldCodec<std::string>::Read(call.component, *component, ctx);
            ctx.PopField();
        }
        if (auto target = c.find("target"); target != c.end()) {
            ctx.PushField("target");
            FieldCodec<Ref<Object>>::Read(call.target, *target, ctx);
            ctx.PopField();
        }
        CallArgument& a = call.argument;
        // Reads one argument key if present, setting the kind to match, and reports whether it was
        // there so the chain below can stop.
        const auto readArgument = [&](const char* key, CallArgument::Kind kind, auto& into) {
            auto it = c.find(key);
            if (it == c.end()) return false;
            a.kind = kind;
            ctx.PushField(key);
            FieldCodec<std::decay_t<decltype(into)>>::Read(into, *it, ctx);
            ctx.PopField();
            return true;
        };
        // The || chain stops at the first key found, in this order. A call with both "float": 2.5
        // and "int": 1 becomes an Int call with 1, and the float is not read.
        readArgument("int", CallArgument::Kind::Int, a.i) ||
            readArgument("float", CallArgument::Kind::Float, a.f) ||
            readArgument("bool", CallArgument::Kind::Bool, a.b) ||
            readArgument("string", CallArgument::Kind::String, a.s) ||
            readArgument("object", CallArgument::Kind::Object, a.object);
        // Deferred after the target's own fixup, so the check sees the resolved target.
        if (ctx.strictKeys) ctx.Defer(&CheckOperation, &call);
        ctx.PopField();
    }
}

// Writes the bare array form, which Read accepts. The component is left out when empty, and at
// most one argument key is written, chosen by kind.
void FieldCodec<EventList>::Write(const EventList& v, Json& j) {
    j = Json::array();
    for (const EventCall& c : v.calls) {
        Json e = {{"method", c.method}};
        if (!c.component.empty()) e["component"] = c.component;
        FieldCodec<Ref<Object>>::Write(c.target, e["target"]);
        switch (c.argument.kind) {
            case CallArgument::Kind::Int:
                e["int"] = c.argument.i;
                break;
            case CallArgument::Kind::Float:
                e["float"] = c.argument.f;
                break;
            case CallArgument::Kind::Bool:
                e["bool"] = c.argument.b;
                break;
            case CallArgument::Kind::String:
                e["string"] = c.argument.s;
                break;
            case CallArgument::Kind::Object:
                FieldCodec<Ref<Object>>::Write(c.argument.object, e["object"]);
                break;
            case CallArgument::Kind::None:
                break;
        }
        j.push_back(std::move(e));
    }
}

void FieldCodec<EventList>::Copy(const EventList& from, EventList& to, CloneContext* ctx) {
    to.calls = from.calls;
    // The assignment above copies references as they stand. This pass sends each one through the
    // reference codec with the clone context, which the assignment does not consult.
    for (size_t i = 0; i < from.calls.size(); ++i) {
        FieldCodec<Ref<Object>>::Copy(from.calls[i].target, to.calls[i].target, ctx);
        FieldCodec<Ref<Object>>::Copy(from.calls[i].argument.object, to.calls[i].argument.object, ctx);
    }
}

}  // namespace Engine
