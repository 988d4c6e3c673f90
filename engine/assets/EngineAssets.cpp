/*
 * Sets up a world's asset services and loads its project settings. installAssets must run first:
 * it puts the content root and the type registry into the world as services, and loadProject looks
 * both up there and throws LoadError when either is absent. The world is the only state the two
 * functions share.
 */
#include "engine/assets/EngineAssets.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/ContentPaths.h"
#include "engine/assets/ProjectLoader.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/World.h"

TypeRegistry& installAssets(World& world, const std::filesystem::path& contentRoot) {
    world.addService(std::make_unique<ContentPaths>(contentRoot));
    TypeRegistry& registry = world.addService(std::make_unique<TypeRegistry>(world));
    world.addService(std::make_unique<AssetStore>(world));
    // Passing false leaves the roots dormant, so a load through this hook needs a later
    // Scene::wakeHeld.
    world.scenes().setLoader(
        [](World& w, const std::string& path, int) { return SceneLoader(w).loadFile(path, false); });
    // Every object has its transform: it is not placed as a component, but sessions read and write its pose.
    TypeInfo& transform = registry.add(
        std::make_unique<TypeInfo>("Transform", TypeKind::Component, std::type_index(typeid(Transform))));
    // create stays empty, so a Transform cannot be built from its registered type; only the cast,
    // which gives null for other objects, is filled in.
    transform.fromObject = [](Object* o) -> void* { return dynamic_cast<Transform*>(o); };
    TypeBuilder<Transform>(registry, transform)
        .property("position", &Transform::position, &Transform::setPosition)
        .property("eulerAngles", &Transform::eulerAngles, &Transform::setEulerAngles)
        .property("localPosition", &Transform::localPosition, &Transform::setLocalPosition)
        .property("localEulerAngles", &Transform::localEulerAngles, &Transform::setLocalEulerAngles)
        .property("localScale", &Transform::localScale, &Transform::setLocalScale);
    registry.record<SceneSettings>("SceneSettings");
    return registry;
}

void loadProject(World& world, const std::string& contentPath) {
    ContentPaths* paths = world.service<ContentPaths>();
    TypeRegistry* registry = world.service<TypeRegistry>();
    if (!paths || !registry) throw LoadError(contentPath + ": install the assets first");
    std::string file = paths->existing(contentPath).string();
    world.project() = readProjectSettings(readJsonFile(file, contentPath), contentPath, *registry);
    world.time().setFixedDeltaTime(world.project().fixedTimestep);
}
