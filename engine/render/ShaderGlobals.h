#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/MathTypes.h"

// Shader state of the whole run: arrays of matrices and of 4-vectors by name, set from components and read
// by every shader that declares a uniform array of that name (the GPU backend sets them on each program it
// binds). A value stays until it is set again. Setting an array of the same length again allocates nothing.
class ShaderGlobals {
public:
    void setMatrixArray(std::string_view name, std::span<const Mat4> values);
    void setVectorArray(std::string_view name, std::span<const Vec4> values);
    // Empty when never set.
    std::span<const Mat4> matrixArray(std::string_view name) const;
    std::span<const Vec4> vectorArray(std::string_view name) const;

    const std::map<std::string, std::vector<Mat4>, std::less<>>& matrixArrays() const { return matrices_; }
    const std::map<std::string, std::vector<Vec4>, std::less<>>& vectorArrays() const { return vectors_; }
    // Raised at every change, so a backend can tell whether its copy is current.
    unsigned long long version() const { return version_; }

private:
    std::map<std::string, std::vector<Mat4>, std::less<>> matrices_;
    std::map<std::string, std::vector<Vec4>, std::less<>> vectors_;
    unsigned long long version_ = 0;
};
