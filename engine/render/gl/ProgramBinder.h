#pragma once

#include "engine/math/MathTypes.h"

class Material;
class ShaderGlobals;
class ShaderProgram;
class TextureCache;
struct RenderView;

// Puts a program to use for a draw: the engine's uniforms (model, view, projection, camera, time,
// ambient light and the frame's lights), a material's values and textures (the program's defaults and
// white where the material gives none), and the program's blend, depth and cull state.
class ProgramBinder {
public:
    static constexpr int kMaxLights = 8;

    explicit ProgramBinder(TextureCache& textures) : textures_(textures) {}

    // The frame's time, ambient intensity and lights (up to kMaxLights; later ones are ignored).
    void beginFrame(float time, float ambient);
    void addLight(Vec3 position, Vec3 color, float range);
    bool lightsFull() const { return lightCount_ >= kMaxLights; }

    // The run's global shader arrays, set on every program put to use that declares them.
    void setGlobals(const ShaderGlobals* globals) { globals_ = globals; }

    void use(ShaderProgram& p, const RenderView& v, const Mat4& model);
    void applyMaterial(ShaderProgram& p, const Material* m);
    void applyState(const ShaderProgram& p);
    // After GL state was changed behind the binder's back: the next use binds its program again.
    void forget() { lastProgram_ = nullptr; }

private:
    void applyGlobals(const ShaderProgram& p);

    TextureCache& textures_;
    const ShaderGlobals* globals_ = nullptr;
    const ShaderProgram* lastProgram_ = nullptr;
    Vec3 lightPos_[kMaxLights];
    Vec3 lightColor_[kMaxLights];
    float lightRange_[kMaxLights];
    int lightCount_ = 0;
    float ambient_ = 1.0f;
    float now_ = 0.0f;
};
