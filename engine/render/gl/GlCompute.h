#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/ComputeShader.h"
#include "engine/render/GpuCompute.h"
#include "engine/render/gl/RenderView.h"

class ComputeBuffer;
class FrameBuffer;
class ShaderProgram;
class Texture3D;
class World;
struct GlResources;

// Compute kernels and procedural draws on OpenGL 4.3. A kernel is built once per compute shader from its
// file (a build error is logged once and the kernel never runs); before a dispatch the shader's floats and
// vectors become uniforms of the same names, its buffers shader storage blocks and its 3D textures
// samplers. Buffers and 3D textures are uploaded when their CPU data changed. Procedural points are drawn
// while a camera's afterRender moment runs, into each of its pictures (both eyes of a stereo head, with
// "u_eyeIndex" 0 and 1), with the material's values, matrices and buffers and the run's global arrays.
class GlCompute : public GpuCompute {
public:
    // One picture of the camera that is rendering and its view.
    struct Target {
        const FrameBuffer* picture = nullptr;
        RenderView view;
        int eye = 0;
        int x = 0;  // where the eye's part of the picture starts (both eyes side by side: the right's at its
                    // width)
    };

    GlCompute(World& world, GlResources& gl);
    ~GlCompute() override;

    void dispatch(ComputeShader& shader, int kernel, int groupsX, int groupsY, int groupsZ) override;
    void drawProceduralPoints(Material& material, int pass, int vertexCount, int instanceCount) override;

    // The renderer: the pictures of the camera whose afterRender moment runs now, and its end.
    void beginCamera(std::span<const Target> targets);
    void endCamera() { targetCount_ = 0; }

    int dispatches() const { return dispatches_; }
    // Waits until the GPU has done everything asked of it so far (for measuring).
    void finish() const;
    // Deletes the GL objects while the context is still there; from then on nothing runs or draws, and
    // the buffers' and textures' GL copies are let go without GL calls.
    void release();

private:
    struct Kernels {
        Ref<ComputeShader> shader;
        std::vector<unsigned> programs;  // 0: not built (yet, or it failed)
        std::vector<bool> tried;
    };

    unsigned kernelProgram(ComputeShader& shader, int kernel);
    unsigned bufferFor(const ComputeBuffer& buffer);
    unsigned textureFor(const Texture3D& texture);
    void bindBuffer(unsigned program, const std::string& block, const ComputeBuffer& buffer,
                    unsigned& binding);

    World& world_;
    GlResources& gl_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::unordered_map<const ComputeShader*, Kernels> kernels_;
    unsigned emptyVao_ = 0;
    std::array<Target, 2> targets_;
    int targetCount_ = 0;
    int dispatches_ = 0;
};
