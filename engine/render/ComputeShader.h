#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/render/ComputeBuffer.h"
#include "engine/render/Texture.h"

// A compute shader file (content/shaders/*.compute): GLSL compute code whose kernels are named by lines
// "#pragma kernel NAME", each a function NAME() with its own thread-group size. Kernels are found by name
// (their index, −1 when missing). Parameters set here are what the next dispatch sees: floats and vectors
// shader-wide, buffers and textures per kernel. The GPU backend runs it (GpuCompute::dispatch).
class ComputeShader : public Asset {
public:
    struct Kernel {
        std::string name;
        std::map<std::string, Ref<ComputeBuffer>, std::less<>> buffers;
        std::map<std::string, Ref<Texture>, std::less<>> textures;
    };

    // The kernels declared in source, in order; throws LoadError when it declares none or one twice.
    static std::unique_ptr<ComputeShader> fromSource(std::string source, const std::string& path);

    const std::string& source() const { return source_; }
    const std::vector<Kernel>& kernels() const { return kernels_; }
    // The index of the named kernel, −1 when there is none.
    int findKernel(std::string_view name) const;

    void setFloat(std::string_view name, float value);
    void setVector(std::string_view name, Vec4 value);
    // Binding to a kernel index that does not exist does nothing.
    void setBuffer(int kernel, std::string_view name, ComputeBuffer* buffer);
    void setTexture(int kernel, std::string_view name, Texture* texture);

    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, Vec4, std::less<>>& vectors() const { return vectors_; }
    // 0 / (0, 0, 0, 0) / nullptr when not set.
    float getFloat(std::string_view name) const;
    Vec4 getVector(std::string_view name) const;
    ComputeBuffer* getBuffer(int kernel, std::string_view name) const;
    Texture* getTexture(int kernel, std::string_view name) const;

private:
    std::string source_;
    std::vector<Kernel> kernels_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Vec4, std::less<>> vectors_;
};
