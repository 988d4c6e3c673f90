#include "engine/render/RenderTypes.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/anim/AnimatorController.h"
#include "engine/assets/ContentPaths.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ComputeShader.h"
#include "engine/render/DissolvingBeam.h"
#include "engine/render/Light.h"
#include "engine/render/LimbTarget.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/LookAtAnimation.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/PortalSurface.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Texture3D.h"

namespace {
std::unique_ptr<Asset> loadMaterial(const std::string& path, World& world) {
    auto* paths = world.service<ContentPaths>();
    auto* registry = world.service<TypeRegistry>();
    if (!paths || !registry) throw LoadError(path + ": install the assets first");
    Json doc = readJsonFile(paths->existing(path).string(), path);
    ReadContext ctx(*registry, path, nullptr, nullptr);
    std::unique_ptr<Material> m = Material::fromJson(doc, ctx, paths);
    std::string name = path.substr(path.rfind('/') + 1);
    if (name.ends_with(".json")) name.resize(name.size() - 5);
    m->name = name;
    return m;
}
// A shader file under shaders/ ("shaders/NAME.glsl" or "shaders/NAME.compute"), checked to exist.
std::string shaderFile(const std::string& path, World& world, const char* extension) {
    auto* paths = world.service<ContentPaths>();
    if (!paths) throw LoadError(path + ": install the assets first");
    if (!path.starts_with("shaders/") || !path.ends_with(extension) ||
        path.size() <= std::string("shaders/").size() + std::string(extension).size())
        throw LoadError(path + ": expected a shader file shaders/NAME" + extension);
    return paths->existing(path).string();
}

std::unique_ptr<Asset> loadComputeShader(const std::string& path, World& world) {
    constexpr std::uintmax_t kMaxBytes = 1u << 20;
    const std::string file = shaderFile(path, world, ".compute");
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) throw LoadError(path + ": cannot be read");
    if (size > kMaxBytes) throw LoadError(path + ": larger than 1 MB, not a compute shader");
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) throw LoadError(path + ": cannot be read");
    return ComputeShader::fromSource(std::move(text), path);
}

std::unique_ptr<Asset> loadShader(const std::string& path, World& world) {
    shaderFile(path, world, ".glsl");
    auto shader = std::make_unique<Shader>();
    shader->name = path.substr(8, path.size() - 8 - 5);
    return shader;
}
}  // namespace

void registerRenderTypes(TypeRegistry& registry) {
    registry.asset<Material>("Material", loadMaterial);
    registry.asset<Mesh>("Mesh", [](const std::string& path, World& world) -> std::unique_ptr<Asset> {
        if (path.ends_with(".gltf") || path.ends_with(".glb")) {
            auto* paths = world.service<ContentPaths>();
            if (!paths) throw LoadError(path + ": install the assets first");
            return Mesh::fromGltf(*paths, path);
        }
        return Mesh::primitiveNamed(path);
    });
    registry.asset<AnimatorController>(
        "AnimatorController", [](const std::string& path, World& world) -> std::unique_ptr<Asset> {
            auto* paths = world.service<ContentPaths>();
            if (!paths) throw LoadError(path + ": install the assets first");
            if (!path.ends_with(".json")) throw LoadError(path + ": an animator controller is a .json file");
            return AnimatorController::fromJson(readJsonFile(paths->existing(path).string(), path), path,
                                                *paths);
        });
    registry.enumeration<AvatarIKGoal>("AvatarIKGoal", {{"LeftFoot", AvatarIKGoal::LeftFoot},
                                                        {"RightFoot", AvatarIKGoal::RightFoot},
                                                        {"LeftHand", AvatarIKGoal::LeftHand},
                                                        {"RightHand", AvatarIKGoal::RightHand}});
    registry.asset<RenderTexture>(
        "RenderTexture", [](const std::string& path, World&) -> std::unique_ptr<Asset> {
            throw LoadError(path + ": render textures are made at run time, not read from files");
        });
    registry.asset<ComputeShader>("ComputeShader", loadComputeShader);
    registry.asset<Shader>("Shader", loadShader);
    registry.asset<Texture2D>("Texture2D",
                              [](const std::string& path, World& world) -> std::unique_ptr<Asset> {
                                  auto* paths = world.service<ContentPaths>();
                                  if (!paths) throw LoadError(path + ": install the assets first");
                                  return Texture2D::fromFile(paths->existing(path).string(), path);
                              });
    registry.asset<Texture3D>("Texture3D", [](const std::string& path, World&) -> std::unique_ptr<Asset> {
        throw LoadError(path + ": 3D textures are made at run time, not read from files");
    });
    registry.enumeration<ParticleSystemSimulationSpace>(
        "ParticleSystemSimulationSpace",
        {{"Local", ParticleSystemSimulationSpace::Local}, {"World", ParticleSystemSimulationSpace::World}});
    // The base of the renderers, so that scene references may ask for any renderer.
    registry
        .add(std::make_unique<TypeInfo>("Renderer", TypeKind::Component, std::type_index(typeid(Renderer))))
        .fromObject = [](Object* o) -> void* { return dynamic_cast<Renderer*>(o); };
    registry.component<MeshRenderer>("MeshRenderer");
    registry.component<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    registry.component<ParticleSystemRenderer>("ParticleSystemRenderer");
    registry.component<ParticleSystem>("ParticleSystem");
    registry.component<Camera>("Camera");
    registry.component<Light>("Light");
    registry.component<LineRenderer>("LineRenderer");
    registry.component<PortalSurface>("PortalSurface");
    registry.component<DissolvingBeam>("DissolvingBeam");
    registry.component<Animator>("Animator");
    registry.component<LookAtAnimation>("LookAtAnimation");
    registry.component<LimbTarget>("LimbTarget");
    // The scene's sky is a material.
    if (TypeInfo* settings = registry.extend(std::type_index(typeid(SceneSettings))))
        TypeBuilder<SceneSettings>(registry, *settings).field("skybox", &SceneSettings::skybox);
}
