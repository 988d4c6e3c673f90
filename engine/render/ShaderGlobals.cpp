#include "engine/render/ShaderGlobals.h"

namespace {

template <class M, class T>
void store(M& map, std::string_view name, std::span<const T> values) {
    auto it = map.find(name);
    if (it == map.end()) it = map.emplace(std::string(name), std::vector<T>()).first;
    it->second.assign(values.begin(), values.end());
}

template <class M>
auto read(const M& map, std::string_view name) {
    auto it = map.find(name);
    using T = typename M::mapped_type::value_type;
    return it == map.end() ? std::span<const T>() : std::span<const T>(it->second);
}

}  // namespace

void ShaderGlobals::setMatrixArray(std::string_view name, std::span<const Mat4> values) {
    store(matrices_, name, values);
    ++version_;
}

void ShaderGlobals::setVectorArray(std::string_view name, std::span<const Vec4> values) {
    store(vectors_, name, values);
    ++version_;
}

std::span<const Mat4> ShaderGlobals::matrixArray(std::string_view name) const {
    return read(matrices_, name);
}

std::span<const Vec4> ShaderGlobals::vectorArray(std::string_view name) const {
    return read(vectors_, name);
}
