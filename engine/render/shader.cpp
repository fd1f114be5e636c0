#include "engine/render/shader.h"

#include <cstdlib>
#include <mutex>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/resources.h"
#include "engine/gpu/gl_context.h"
#include "engine/platform/data_file.h"
#include "engine/render/shader_program.h"

namespace Engine {

ENGINE_REGISTER(Shader) {}

namespace {
// names[id] and ids[name] mirror each other. Slot 0 holds the empty string, so the first real
// property gets id 1 and IDToProperty can answer a bad id with names[0].
struct Names {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names{""};
};
// A function-local static is built on first call, so static initialisers elsewhere may intern
// names too.
Names& N() {
    static Names n;
    return n;
}

[[maybe_unused]] const bool kLoader = [] {
    Resources::RegisterLoader("glsl",
                              [](const std::string& fullPath, std::string& error) -> std::unique_ptr<Object> {
                                  DataFileRead file = ReadDataFile(fullPath, DataFileLimit::kShader);
                                  if (!file) {
                                      error = "shader file " + file.error;
                                      return nullptr;
                                  }
                                  auto s = std::make_unique<Shader>();
                                  s->SetSource(std::move(file.bytes));
                                  return s;
                              });
    return true;
}();
}  // namespace

Shader::Shader() = default;

Shader::~Shader() = default;

Shader* Shader::Find(const std::string& name) {
    return dynamic_cast<Shader*>(Resources::LoadAsset("shaders/" + name + ".glsl", &Shader::StaticType()));
}

Shader* Shader::FromSource(const std::string& name, std::string source) {
    auto* s = Resources::CreateInMemory<Shader>();
    s->SetName(name);
    s->SetSource(std::move(source));
    return s;
}

void Shader::SetSource(std::string source) {
    source_ = std::move(source);
    blend_ = Blend::Opaque;
    zWrite_ = true;
    if (source_.find("#pragma blend alpha") != std::string::npos) blend_ = Blend::Alpha;
    if (source_.find("#pragma blend additive") != std::string::npos) blend_ = Blend::Additive;
    if (source_.find("#pragma zwrite off") != std::string::npos) zWrite_ = false;
    defaults_.clear();
    std::istringstream lines(source_);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string hash, pragma, property;
        words >> hash >> pragma >> property;
        if (hash != "#pragma" || pragma != "default") continue;
        Vec4 v;
        float* slots[4] = {&v.x, &v.y, &v.z, &v.w};
        int n = 0;
        bool bad = false;
        // strtof must consume the whole word, so "1.0f" is refused. "_Color 1 0.5" ends with n ==
        // 2 and z and w untouched; a fifth number stays in the stream and is caught by the read
        // into rest.
        for (std::string word; !bad && n < 4 && words >> word; ++n) {
            char* end = nullptr;
            *slots[n] = std::strtof(word.c_str(), &end);
            bad = end == word.c_str() || *end != '\0';
        }
        std::string rest;
        if (bad || property.empty() || property[0] != '_' || n == 0 || (words >> rest)) {
            Log::Warning("Shader \"" + name() +
                         "\": a default needs a property name and one to four numbers: " + line);
            continue;
        }
        defaults_.emplace_back(PropertyToID(property), v);
    }
    program_.reset();
    failed_ = false;
}

int Shader::PropertyToID(const std::string& name) {
    Names& n = N();
    auto it = n.ids.find(name);
    if (it != n.ids.end()) return it->second;
    int id = static_cast<int>(n.names.size());
    n.names.push_back(name);
    n.ids.emplace(name, id);
    return id;
}

const std::string& Shader::IDToProperty(int id) {
    const Names& n = N();
    return id > 0 && static_cast<size_t>(id) < n.names.size() ? n.names[static_cast<size_t>(id)] : n.names[0];
}

// The first match wins if the source gives a default twice. The pointer goes stale at the next
// SetSource.
const Vec4* Shader::DefaultValue(int id) const {
    for (const auto& [key, value] : defaults_)
        if (key == id) return &value;
    return nullptr;
}

ShaderProgram* Shader::program() {
    if (!GlContext::IsCurrent()) return nullptr;
    if (program_ && programGeneration_ != GlContext::Generation()) {
        program_.reset();  // belonged to a context that is gone
        failed_ = false;
    }
    // A failed build is remembered, so the error is logged once and not at each draw; SetSource
    // clears the flag.
    if (program_ || failed_) return program_.get();
    std::string error;
    program_ = ShaderProgram::Build(*this, error);
    programGeneration_ = GlContext::Generation();
    if (!program_) {
        failed_ = true;
        Log::Error("Shader \"" + name() + "\" does not compile: " + error);
    }
    return program_.get();
}

}  // namespace Engine
