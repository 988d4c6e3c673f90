#pragma once

// The GL state the renderer's passes set, through one place: each setter reaches GL only when its value
// differs from the one last set here (after invalidate(), every setter reaches GL once), and, when
// counting is on, the calls that reach GL are counted per frame: draw calls, state changes (capabilities,
// blend, depth, cull, program, texture, vertex array, buffer and framebuffer bindings, viewport), uniform
// uploads and buffer uploads (draw calls are counted always). GL code that changes this state around the
// setters calls invalidate().
class GlState {
public:
    struct Counts {
        int drawCalls = 0;
        int stateChanges = 0;
        int programChanges = 0;  // of the state changes, those of the program in use
        int uniformUploads = 0;
        int bufferUploads = 0;
    };

    GlState() { invalidate(); }

    void setCounting(bool on) { counting_ = on; }
    bool counting() const { return counting_; }
    // Starts a frame's counts; frameCounts() are then the last finished frame's.
    void beginFrame();
    void endFrame() { last_ = now_; }
    const Counts& frameCounts() const { return last_; }
    const Counts& current() const { return now_; }

    void invalidate();

    // capability: GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE or GL_CLIP_DISTANCE0.
    void enable(unsigned capability, bool on);
    void blendFunc(unsigned src, unsigned dst, unsigned srcAlpha, unsigned dstAlpha);
    void depthFunc(unsigned func);
    void depthMask(bool on);
    void cullFace(unsigned face);
    void useProgram(unsigned program);
    // Binds a 2D texture to a unit (0..kUnits-1).
    void bindTexture(int unit, unsigned texture);
    void bindVertexArray(unsigned vao);
    void bindArrayBuffer(unsigned buffer);
    void bindFramebuffer(unsigned fbo);
    void viewport(int x, int y, int width, int height);

    // Counting only: calls made directly.
    void countDraw() { ++now_.drawCalls; }  // counted always: the renderer reports them
    void countUniforms(int n = 1) {
        if (counting_) now_.uniformUploads += n;
    }
    void countBufferUpload() { count(now_.bufferUploads); }
    void countStateChange() { count(now_.stateChanges); }

    static constexpr int kUnits = 16;

private:
    void count(int& n) {
        if (counting_) ++n;
    }

    bool counting_ = false;
    Counts now_, last_;
    // -1: not known.
    int blend_ = -1, depthTest_ = -1, cull_ = -1, clip_ = -1, depthMask_ = -1;
    unsigned blendSrc_ = 0, blendDst_ = 0, blendSrcAlpha_ = 0, blendDstAlpha_ = 0;
    bool blendKnown_ = false;
    long depthFunc_ = -1, cullFace_ = -1, program_ = -1, vao_ = -1, arrayBuffer_ = -1, fbo_ = -1;
    int activeUnit_ = -1;
    long textures_[kUnits];
    int viewport_[4] = {-1, -1, -1, -1};
};
