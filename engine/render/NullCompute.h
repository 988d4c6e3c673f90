#pragma once

#include "engine/render/GpuCompute.h"

// The headless GPU: nothing runs, but what would have run is kept, so headless runs and tests see what
// was bound (on the shader and the material themselves) and what was dispatched and drawn.
class NullCompute : public GpuCompute {
public:
    struct Dispatch {
        const ComputeShader* shader = nullptr;
        int kernel = -1;
        int groupsX = 0, groupsY = 0, groupsZ = 0;
    };
    struct Draw {
        const Material* material = nullptr;
        int pass = -1;
        int vertexCount = 0;
        int instanceCount = 0;
    };

    void dispatch(ComputeShader& shader, int kernel, int groupsX, int groupsY, int groupsZ) override {
        last_ = {&shader, kernel, groupsX, groupsY, groupsZ};
        ++dispatches_;
    }
    void drawProceduralPoints(Material& material, int pass, int vertexCount, int instanceCount) override {
        lastDraw_ = {&material, pass, vertexCount, instanceCount};
        ++draws_;
    }

    // Counts since the start of the run, and the last call of each kind.
    int dispatches() const { return dispatches_; }
    const Dispatch& lastDispatch() const { return last_; }
    int draws() const { return draws_; }
    const Draw& lastDraw() const { return lastDraw_; }

private:
    int dispatches_ = 0;
    int draws_ = 0;
    Dispatch last_;
    Draw lastDraw_;
};
