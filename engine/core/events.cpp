#include "engine/core/events.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

namespace Engine {

Object* EventList::ResolveTarget(const EventCall& call, const MethodInfo** method) {
    Object* target = call.target.Get();
    if (!target) return nullptr;
    if (auto* go = dynamic_cast<GameObject*>(target); go && !call.component.empty()) {
        const TypeInfo* type = TypeRegistry::Find(call.component);
        target = type ? go->GetComponent(*type) : nullptr;
        if (!target) return nullptr;
    }
    *method = target->GetType().FindMethod(call.method);
    return *method ? target : nullptr;
}

void EventList::Invoke() const {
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
            Log::Error("Event call \"" + call.method + "\" on " + target->ToString() + " failed: " + e.what());
        }
    }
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

void FieldCodec<EventList>::Read(EventList& v, const Json& j, LoadContext& ctx) {
    v.calls.clear();
    if (j.is_null()) return;
    const Json* list = &j;
    if (j.is_object() && j.contains("calls")) list = &j["calls"];
    if (!list->is_array()) ctx.Fail("an event list is a list of calls");
    v.calls.resize(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& c = (*list)[i];
        EventCall& call = v.calls[i];
        ctx.fieldPath.push_back("[" + std::to_string(i) + "]");
        if (!c.is_object() || !c.contains("method") || !c["method"].is_string())
            ctx.Fail("a call needs a \"method\"");
        call.method = c["method"].get<std::string>();
        call.component = c.value("component", std::string());
        if (c.contains("target")) FieldCodec<Ref<Object>>::Read(call.target, c["target"], ctx);
        CallArgument& a = call.argument;
        if (c.contains("int")) {
            a.kind = CallArgument::Kind::Int;
            FieldCodec<int>::Read(a.i, c["int"], ctx);
        } else if (c.contains("float")) {
            a.kind = CallArgument::Kind::Float;
            FieldCodec<float>::Read(a.f, c["float"], ctx);
        } else if (c.contains("bool")) {
            a.kind = CallArgument::Kind::Bool;
            FieldCodec<bool>::Read(a.b, c["bool"], ctx);
        } else if (c.contains("string")) {
            a.kind = CallArgument::Kind::String;
            FieldCodec<std::string>::Read(a.s, c["string"], ctx);
        } else if (c.contains("object")) {
            a.kind = CallArgument::Kind::Object;
            FieldCodec<Ref<Object>>::Read(a.object, c["object"], ctx);
        }
        ctx.fieldPath.pop_back();
    }
}

void FieldCodec<EventList>::Write(const EventList& v, Json& j) {
    j = Json::array();
    for (const EventCall& c : v.calls) {
        Json e = {{"method", c.method}};
        if (!c.component.empty()) e["component"] = c.component;
        FieldCodec<Ref<Object>>::Write(c.target, e["target"]);
        switch (c.argument.kind) {
            case CallArgument::Kind::Int: e["int"] = c.argument.i; break;
            case CallArgument::Kind::Float: e["float"] = c.argument.f; break;
            case CallArgument::Kind::Bool: e["bool"] = c.argument.b; break;
            case CallArgument::Kind::String: e["string"] = c.argument.s; break;
            case CallArgument::Kind::Object: FieldCodec<Ref<Object>>::Write(c.argument.object, e["object"]); break;
            case CallArgument::Kind::None: break;
        }
        j.push_back(std::move(e));
    }
}

void FieldCodec<EventList>::Copy(const EventList& from, EventList& to, CloneContext* ctx) {
    to.calls = from.calls;
    for (size_t i = 0; i < from.calls.size(); ++i) {
        FieldCodec<Ref<Object>>::Copy(from.calls[i].target, to.calls[i].target, ctx);
        FieldCodec<Ref<Object>>::Copy(from.calls[i].argument.object, to.calls[i].argument.object, ctx);
    }
}

}  // namespace Engine
