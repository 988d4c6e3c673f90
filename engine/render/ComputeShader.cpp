#include "engine/render/ComputeShader.h"

#include <cctype>
#include <sstream>

#include "engine/assets/LoadError.h"

namespace {

template <class M, class V>
void put(M& map, std::string_view name, V value) {
    auto it = map.find(name);
    if (it == map.end())
        map.emplace(std::string(name), std::move(value));
    else
        it->second = std::move(value);
}

template <class M>
auto* lookup(const M& map, std::string_view name) {
    auto it = map.find(name);
    return it == map.end() ? nullptr : &it->second;
}

bool isIdentifier(const std::string& s) {
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

}  // namespace

std::unique_ptr<ComputeShader> ComputeShader::fromSource(std::string source, const std::string& path) {
    auto shader = std::make_unique<ComputeShader>();
    std::istringstream lines(source);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream words(line);
        std::string hash, pragma, kind, name;
        words >> hash;
        if (hash == "#pragma") {
            words >> kind;
        } else if (hash == "#") {
            words >> pragma >> kind;
            if (pragma != "pragma") continue;
        } else {
            continue;
        }
        if (kind != "kernel") continue;
        words >> name;
        const std::string at = path + ":" + std::to_string(number) + ": ";
        if (!isIdentifier(name)) throw LoadError(at + "a kernel needs a name (#pragma kernel NAME)");
        if (shader->findKernel(name) >= 0) throw LoadError(at + "kernel '" + name + "' is declared twice");
        shader->kernels_.push_back(Kernel{name, {}, {}});
    }
    if (shader->kernels_.empty()) throw LoadError(path + ": declares no kernel (#pragma kernel NAME)");
    shader->source_ = std::move(source);
    return shader;
}

int ComputeShader::findKernel(std::string_view name) const {
    for (size_t i = 0; i < kernels_.size(); ++i)
        if (kernels_[i].name == name) return static_cast<int>(i);
    return -1;
}

void ComputeShader::setFloat(std::string_view name, float value) {
    put(floats_, name, value);
}

void ComputeShader::setVector(std::string_view name, Vec4 value) {
    put(vectors_, name, value);
}

void ComputeShader::setBuffer(int kernel, std::string_view name, ComputeBuffer* buffer) {
    if (kernel < 0 || kernel >= static_cast<int>(kernels_.size())) return;
    put(kernels_[static_cast<size_t>(kernel)].buffers, name, Ref<ComputeBuffer>(buffer));
}

void ComputeShader::setTexture(int kernel, std::string_view name, Texture* texture) {
    if (kernel < 0 || kernel >= static_cast<int>(kernels_.size())) return;
    put(kernels_[static_cast<size_t>(kernel)].textures, name, Ref<Texture>(texture));
}

float ComputeShader::getFloat(std::string_view name) const {
    const float* v = lookup(floats_, name);
    return v ? *v : 0.0f;
}

Vec4 ComputeShader::getVector(std::string_view name) const {
    const Vec4* v = lookup(vectors_, name);
    return v ? *v : Vec4(0.0f);
}

ComputeBuffer* ComputeShader::getBuffer(int kernel, std::string_view name) const {
    if (kernel < 0 || kernel >= static_cast<int>(kernels_.size())) return nullptr;
    const Ref<ComputeBuffer>* r = lookup(kernels_[static_cast<size_t>(kernel)].buffers, name);
    return r ? r->get() : nullptr;
}

Texture* ComputeShader::getTexture(int kernel, std::string_view name) const {
    if (kernel < 0 || kernel >= static_cast<int>(kernels_.size())) return nullptr;
    const Ref<Texture>* r = lookup(kernels_[static_cast<size_t>(kernel)].textures, name);
    return r ? r->get() : nullptr;
}
