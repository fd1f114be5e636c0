/*
 * Defines the shared event list and registers the test components, making Add and Fire callable by
 * name from loaded data.
 */
#include "recorder.h"

#include "engine/core/reflect.h"

namespace TestSupport {
std::vector<std::string> g_events;
ENGINE_REGISTER(Recorder) { type.Method("Add", &Recorder::Add); }
}  // namespace TestSupport

namespace TestSupport {
ENGINE_REGISTER(EventHolder) { type.Method("Fire", &EventHolder::Fire); }
}  // namespace TestSupport

namespace TestSupport {
ENGINE_REGISTER(Typed) {}
}  // namespace TestSupport
