#include "engine/render/Material.h"

#include <cctype>
#include <optional>

#include "engine/assets/CodecContext.h"
#include "engine/assets/ContentPaths.h"
#include "engine/assets/JsonNumbers.h"
#include "engine/assets/LoadError.h"

namespace {
// getTexture() returns a reference, so its empty answer must be an object that outlives the call.
const std::string kNoTexture;

// The entry of a property, made when missing: an existing one is found without making a key.
template <class M>
typename M::mapped_type& slot(M& map, std::string_view property) {
    auto it = map.find(property);
    if (it == map.end()) it = map.emplace(std::string(property), typename M::mapped_type()).first;
    return it->second;
}

// Whether j is an array of numbers whose length lies from minCount to maxCount, both included.
bool numbers(const Json& j, size_t minCount, size_t maxCount) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
    for (const auto& e : j)
        if (!e.is_number()) return false;
    return true;
}

float readFloat(const Json& j, ReadContext& ctx) {
    std::optional<float> f = floatNumber(j);
    if (!f) ctx.expected("a number within the range of a float", j);
    return *f;
}

Vec2 readVec2(const Json& j, ReadContext& ctx) {
    if (!numbers(j, 2, 2)) ctx.expected("an array of 2 numbers", j);
    Vec2 out;
    for (size_t i = 0; i < 2; ++i) {
        auto scope = ctx.index(i);
        out[static_cast<glm::length_t>(i)] = readFloat(j[i], ctx);
    }
    return out;
}

// A property named as a colour ("_Color", "_TintColor", "_EmissionColour") takes numbers, never a path.
bool isColourName(const std::string& property) {
    std::string lower;
    for (char c : property)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.ends_with("color") || lower.ends_with("colour");
}

std::string readTexturePath(const Json& j, ReadContext& ctx, const ContentPaths* paths) {
    if (j.is_null()) return {};
    if (!j.is_string()) ctx.expected("a texture path under content/", j);
    std::string path = j.get<std::string>();
    // Without paths the string is taken as it is, with no look at the disk.
    if (paths) {
        try {
            paths->existing(path);
        } catch (const LoadError& e) {
            // Reported again through ctx, which holds the keys entered so far, so the error tells
            // which property has the bad path.
            ctx.fail(e.what());
        }
    }
    return path;
}
}  // namespace

void Material::setFloat(std::string_view property, float value) {
    slot(floats_, property) = value;
}

void Material::setVector(std::string_view property, Vec4 value) {
    slot(vectors_, property) = value;
}

Mat4 Material::getMatrix(std::string_view property) const {
    auto it = matrices_.find(property);
    return it == matrices_.end() ? Mat4(1.0f) : it->second;
}

void Material::setMatrix(std::string_view property, const Mat4& value) {
    slot(matrices_, property) = value;
}

ComputeBuffer* Material::getBuffer(std::string_view property) const {
    auto it = buffers_.find(property);
    return it == buffers_.end() ? nullptr : it->second.get();
}

void Material::setBuffer(std::string_view property, ComputeBuffer* buffer) {
    slot(buffers_, property) = buffer;
}

float Material::getFloat(std::string_view property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

Vec4 Material::getVector(std::string_view property) const {
    auto it = vectors_.find(property);
    return it == vectors_.end() ? Vec4(0.0f) : it->second;
}

const std::string& Material::getTexture(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? kNoTexture : it->second.path;
}

void Material::setTexture(std::string_view property, std::string path) {
    Texture& t = slot(textures_, property);
    t.path = std::move(path);
    t.made.reset();
}

void Material::setTexture(std::string_view property, ::Texture* texture) {
    slot(textures_, property).made = texture;
}

::Texture* Material::getTextureObject(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second.made.get();
}

Vec2 Material::getTextureScale(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? Vec2(1.0f) : it->second.scale;
}

void Material::setTextureScale(std::string_view property, Vec2 scale) {
    slot(textures_, property).scale = scale;
}

Vec2 Material::getTextureOffset(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? Vec2(0.0f) : it->second.offset;
}

void Material::setTextureOffset(std::string_view property, Vec2 offset) {
    slot(textures_, property).offset = offset;
}

std::unique_ptr<Material> Material::clone() const {
    auto copy = std::make_unique<Material>();
    copy->shader = shader;
    copy->name = (name.empty() ? std::string("Material") : name) + " (Instance)";
    copy->floats_ = floats_;
    copy->vectors_ = vectors_;
    copy->textures_ = textures_;
    copy->matrices_ = matrices_;
    copy->buffers_ = buffers_;
    return copy;
}

std::unique_ptr<Material> Material::fromJson(const Json& doc, ReadContext& ctx, const ContentPaths* paths) {
    if (!doc.is_object()) ctx.expected("an object {\"shader\": name, \"properties\": {...}}", doc);
    auto m = std::make_unique<Material>();
    bool hasShader = false;
    for (const auto& [key, value] : doc.items()) {
        auto scope = ctx.key(key);
        if (key == "shader") {
            if (!value.is_string() || value.get<std::string>().empty()) ctx.expected("a shader name", value);
            m->shader = value.get<std::string>();
            hasShader = true;
        } else if (key == "properties") {
            if (!value.is_object()) ctx.expected("an object of property name to value", value);
            for (const auto& [prop, v] : value.items()) {
                auto ps = ctx.key(prop);
                if (v.is_number()) {
                    m->setFloat(prop, readFloat(v, ctx));
                } else if (v.is_array()) {
                    if (!numbers(v, 3, 4)) ctx.expected("a vector or colour of 3 or 4 numbers", v);
                    Vec4 out(0.0f, 0.0f, 0.0f, 1.0f);
                    for (size_t i = 0; i < v.size(); ++i) {
                        auto is = ctx.index(i);
                        out[static_cast<glm::length_t>(i)] = readFloat(v[i], ctx);
                    }
                    m->setVector(prop, out);
                } else if (v.is_string() && isColourName(prop)) {
                    ctx.expected("a colour of 4 numbers [red, green, blue, alpha] from 0 to 1", v);
                } else if (v.is_string() || v.is_null()) {
                    m->setTexture(prop, readTexturePath(v, ctx, paths));
                } else if (v.is_object()) {
                    Texture t;
                    for (const auto& [tk, tv] : v.items()) {
                        auto ts = ctx.key(tk);
                        if (tk == "texture")
                            t.path = readTexturePath(tv, ctx, paths);
                        else if (tk == "scale")
                            t.scale = readVec2(tv, ctx);
                        else if (tk == "offset")
                            t.offset = readVec2(tv, ctx);
                        else
                            ctx.fail("unknown key of a texture property (texture, scale, offset)");
                    }
                    m->textures_[prop] = t;
                } else {
                    ctx.expected("a number, a vector, a texture path or {\"texture\", \"scale\", \"offset\"}",
                                 v);
                }
            }
        } else {
            ctx.fail("unknown key of a material (shader, properties)");
        }
    }
    if (!hasShader) ctx.fail("a material needs \"shader\"");
    return m;
}
