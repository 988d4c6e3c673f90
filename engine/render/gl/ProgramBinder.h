#pragma once

#include <unordered_map>

#include "engine/math/MathTypes.h"

class GlState;
class Material;
class ShaderGlobals;
class ShaderProgram;
class TextureCache;
struct RenderView;

// Puts a program to use for a draw. What does not change within a view (both eyes' view, projection and
// position, the picture's size, the time, the ambient light and the frame's lights) is written once per
// view into one uniform buffer that every program reads (setView); per draw come the model matrix, the
// material's values and textures (the program's defaults and white where the material gives none;
// values a program already holds for that material are not uploaded again within a view) and the
// program's blend, depth and cull state.
class ProgramBinder {
public:
    static constexpr int kMaxLights = 8;
    static constexpr unsigned kFrameBlockBinding = 0;

    ProgramBinder(TextureCache& textures, GlState& state);
    ~ProgramBinder();
    ProgramBinder(const ProgramBinder&) = delete;
    ProgramBinder& operator=(const ProgramBinder&) = delete;

    // The frame's time, ambient intensity and lights (up to kMaxLights; later ones are ignored).
    void beginFrame(float time, float ambient);
    void addLight(Vec3 position, Vec3 color, float range);
    bool lightsFull() const { return lightCount_ >= kMaxLights; }

    // The run's global shader arrays, set on every program put to use that declares them.
    void setGlobals(const ShaderGlobals* globals) { globals_ = globals; }

    // The view the next draws are of, with the viewport over its picture (from x, for a view drawn into
    // a part of a wider picture); for single-pass stereo the clip distance that keeps each eye in its
    // half is on.
    void setView(const RenderView& v, int x = 0);
    void use(ShaderProgram& p, const Mat4& model);
    void applyMaterial(ShaderProgram& p, const Material* m);
    void applyState(const ShaderProgram& p);

private:
    void applyGlobals(const ShaderProgram& p);

    TextureCache& textures_;
    GlState& state_;
    const ShaderGlobals* globals_ = nullptr;
    unsigned block_ = 0;
    Vec4 lightPos_[kMaxLights];  // w: range
    Vec4 lightColor_[kMaxLights];
    int lightCount_ = 0;
    float ambient_ = 1.0f;
    float now_ = 0.0f;
    // The material whose values each program holds in this view.
    std::unordered_map<const ShaderProgram*, const Material*> applied_;
};
