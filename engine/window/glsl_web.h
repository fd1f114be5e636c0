// The browser build's shader dialect: WebGL2 takes GLSL ES 3.00, not desktop GLSL 3.30.
//
//   GlslForWeb(source)                 the same shader as "#version 300 es" with default precisions,
//                                      uniform initialisers removed (ES does not allow them)
//   ApplyUniformDefaults(program, src) sets those initialisers' values on the linked, bound program
//
// The desktop build neither compiles nor calls these.
#pragma once

#include <string>

namespace Engine {

std::string GlslForWeb(const std::string& source);
void ApplyUniformDefaults(unsigned program, const std::string& source);

}  // namespace Engine
