#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Asset.h"
#include "engine/assets/Json.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/render/ComputeBuffer.h"
#include "engine/render/Texture.h"

class ContentPaths;
class ReadContext;

// A shader name and its property values by name: floats, four-float vectors (colours are vectors),
// textures with a scale and offset each, and (set at run time) matrices and structured buffers. Shared by
// every renderer that uses it; a renderer that changes its look works on its own copy (Renderer::material()).
//
// File form (content/materials/*.json):
//   { "shader": "name", "properties": { "_Color": [1, 1, 1, 1], "_Opacity": 0.5,
//     "_MainTex": "textures/x.png",
//     "_Mask": { "texture": "textures/m.png", "scale": [1, 1], "offset": [0, 0] } } }
// A number is a float, an array of 3 or 4 numbers a vector (three numbers: w = 1), a string a texture
// path, an object a texture with its scale and offset.
class Material : public Asset {
public:
    static constexpr const char* kMainColor = "_Color";

    struct Texture {
        std::string path;     // content path, empty for none
        Ref<::Texture> made;  // a texture made at run time (a render texture); shown instead of the path
        Vec2 scale{1.0f};
        Vec2 offset{0.0f};
    };

    std::string shader;
    std::string name;

    bool hasFloat(std::string_view property) const { return floats_.contains(property); }
    // 0 when the property is not set.
    float getFloat(std::string_view property) const;
    // Setting a property that is already set allocates nothing.
    void setFloat(std::string_view property, float value);

    bool hasVector(std::string_view property) const { return vectors_.contains(property); }
    // (0, 0, 0, 0) when the property is not set.
    Vec4 getVector(std::string_view property) const;
    void setVector(std::string_view property, Vec4 value);
    Color getColor(std::string_view property) const { return getVector(property); }
    void setColor(std::string_view property, Color value) { setVector(property, value); }
    // The main colour, "_Color".
    Color color() const { return getColor(kMainColor); }
    void setColor(Color value) { setColor(kMainColor, value); }

    bool hasTexture(std::string_view property) const { return textures_.contains(property); }
    // Empty when the property is not set.
    const std::string& getTexture(std::string_view property) const;
    void setTexture(std::string_view property, std::string path);
    // Shows a texture made at run time (a camera's render texture) under the property.
    void setTexture(std::string_view property, ::Texture* texture);
    // The run-time texture under the property, or nullptr.
    ::Texture* getTextureObject(std::string_view property) const;
    // Scale (1, 1) and offset (0, 0) when not set.
    Vec2 getTextureScale(std::string_view property) const;
    void setTextureScale(std::string_view property, Vec2 scale);
    Vec2 getTextureOffset(std::string_view property) const;
    void setTextureOffset(std::string_view property, Vec2 offset);

    // Matrices and structured buffers, set at run time only (a material file holds neither).
    bool hasMatrix(std::string_view property) const { return matrices_.contains(property); }
    // The identity when the property is not set.
    Mat4 getMatrix(std::string_view property) const;
    void setMatrix(std::string_view property, const Mat4& value);
    // nullptr when the property is not set or its buffer is gone.
    ComputeBuffer* getBuffer(std::string_view property) const;
    void setBuffer(std::string_view property, ComputeBuffer* buffer);

    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, Vec4, std::less<>>& vectors() const { return vectors_; }
    const std::map<std::string, Texture, std::less<>>& textures() const { return textures_; }
    const std::map<std::string, Mat4, std::less<>>& matrices() const { return matrices_; }
    const std::map<std::string, Ref<ComputeBuffer>, std::less<>>& buffers() const { return buffers_; }

    // A copy with the same shader and values, not tied to a file ("name (Instance)").
    std::unique_ptr<Material> clone() const;

    // Reads a material file's JSON; texture paths must exist under the content root when paths is
    // given. Throws LoadError with the file and the property path.
    static std::unique_ptr<Material> fromJson(const Json& doc, ReadContext& ctx, const ContentPaths* paths);

private:
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Vec4, std::less<>> vectors_;
    std::map<std::string, Texture, std::less<>> textures_;
    std::map<std::string, Mat4, std::less<>> matrices_;
    std::map<std::string, Ref<ComputeBuffer>, std::less<>> buffers_;
};
