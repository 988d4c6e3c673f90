#pragma once

class ComputeShader;
class Material;

// GPU work that components ask for directly, outside the renderers: running a compute kernel over the
// buffers and textures bound to it, and drawing vertices that no mesh holds (each vertex shader reads its
// data by the vertex index). The OpenGL backend runs them; the headless one keeps count of what it was
// asked (NullCompute).
class GpuCompute {
public:
    virtual ~GpuCompute() = default;

    // Runs the kernel (index in the shader) over groups of its thread-group size, with the shader's
    // parameters as set now. An unknown kernel or a count below 1 runs nothing.
    virtual void dispatch(ComputeShader& shader, int kernel, int groupsX, int groupsY, int groupsZ) = 0;
    // Draws vertexCount points, instanceCount times, with the pass of the material, at once, into the
    // picture of the camera that is rendering (both eyes for a stereo camera). Outside a camera's moments
    // nothing is drawn.
    virtual void drawProceduralPoints(Material& material, int pass, int vertexCount, int instanceCount) = 0;
};
