#include "engine/render/shader.h"

#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/resources.h"
#include "engine/gpu/gl_context.h"
#include "engine/gpu/gl_device.h"
#include "engine/platform/data_file.h"

namespace Engine {

ENGINE_REGISTER(Shader) {}

namespace {
struct Names {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names{""};
};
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

Shader::~Shader() {
    // A program of a context that is gone must not be deleted through the new one.
    if (program_ && !GlContext::IsCurrent()) program_->name = 0;
}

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

ShaderProgram* Shader::program() {
    if (!GlContext::IsCurrent()) return nullptr;
    if (program_ && programGeneration_ != GlContext::Generation()) {
        program_->name = 0;  // belonged to a context that is gone
        program_.reset();
        failed_ = false;
    }
    if (program_ || failed_) return program_.get();
    std::string error;
    program_.reset(ShaderProgram::Build(name(), source_, error));
    programGeneration_ = GlContext::Generation();
    if (!program_) {
        failed_ = true;
        Log::Error("Shader \"" + name() + "\" does not compile: " + error);
    }
    return program_.get();
}

}  // namespace Engine
