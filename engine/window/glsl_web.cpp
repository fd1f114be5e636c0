/*
 * Turns desktop GLSL text into the web dialect with regular expressions, then sets on the program
 * the uniform values that the rewrite strips out. Both functions search with the same pattern, so
 * each initialiser removed from the text is one that can be set later. ApplyUniformDefaults
 * therefore needs the original source: the rewritten text has no initialisers left to find.
 */
#include "engine/window/glsl_web.h"

#include <epoxy/gl.h>

#include <cstdlib>
#include <regex>
#include <vector>

namespace Engine {

namespace {

const std::regex& InitialisedUniform() {
    static const std::regex r(R"(uniform\s+(float|int|vec2|vec3|vec4)\s+(\w+)\s*=\s*([^;]+);)");
    return r;
}

// "vec4(1.0)", "vec4(1, 1, 0, 0)" or "0.5": the numbers, a single one filling every component.
std::vector<float> Numbers(const std::string& expression, int components) {
    std::vector<float> values;
    // Reading starts after the parenthesis, so the 4 of "vec4(" is not taken for a component.
    const size_t open = expression.find('(');
    const std::string inside = open == std::string::npos ? expression : expression.substr(open + 1);
    const char* p = inside.c_str();
    while (*p) {
        char* end = nullptr;
        const float value = std::strtof(p, &end);
        if (end == p) {
            ++p;  // not a number here ("," or ")")
            continue;
        }
        values.push_back(value);
        p = end;
    }
    // The single value must spread before the resize pads with zeros: for three components
    // "vec3(0.5)" gives 0.5, 0.5, 0.5, while "vec3(1, 2)" gives 1, 2, 0.
    if (values.size() == 1) values.assign(static_cast<size_t>(components), values[0]);
    values.resize(static_cast<size_t>(components), 0.0f);
    return values;
}

}  // namespace

std::string GlslForWeb(const std::string& source) {
    static const std::regex version(R"(^#version[^\n]*\n)");
    std::string body = std::regex_replace(source, version, "", std::regex_constants::format_first_only);
    body = std::regex_replace(body, InitialisedUniform(), "uniform $1 $2;");
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n" +
           body;
}

void ApplyUniformDefaults(unsigned program, const std::string& source) {
    for (std::sregex_iterator it(source.begin(), source.end(), InitialisedUniform()), end; it != end; ++it) {
        const std::string type = (*it)[1], name = (*it)[2];
        const GLint at = glGetUniformLocation(program, name.c_str());
        // The location is -1 for a uniform the linked program does not use, for example one the
        // compiler dropped.
        if (at < 0) continue;
        if (type == "int") {
            glUniform1i(at, std::atoi((*it)[3].str().c_str()));
            continue;
        }
        // The fourth character of a vector type is its size: "vec3" gives 3.
        const int n = type == "float" ? 1 : type[3] - '0';
        const std::vector<float> v = Numbers((*it)[3], n);
        if (n == 1) glUniform1f(at, v[0]);
        if (n == 2) glUniform2fv(at, 1, v.data());
        if (n == 3) glUniform3fv(at, 1, v.data());
        if (n == 4) glUniform4fv(at, 1, v.data());
    }
}

}  // namespace Engine
