// A material file as the asset store reads it, texture paths checked under content/.
#include <string>

#include "FuzzTargets.h"
#include "engine/assets/CodecContext.h"
#include "engine/assets/ContentPaths.h"
#include "engine/assets/EngineAssets.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"

// The function reports a result only through its return: a LoadError counts as a proper refusal
// and ends in 0, while any other exception passes through to the caller.
int fuzzMaterialFile(const std::uint8_t* data, std::size_t size) {
    static World world;
    // Both are static, so the installation runs once per process and later inputs reuse it.
    static TypeRegistry& registry = installAssets(world, STILLROOM_CONTENT_DIR);
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        ReadContext ctx(registry, "materials/fuzz.json", nullptr, nullptr);
        Material::fromJson(parseJsonText(text, "materials/fuzz.json"), ctx, world.service<ContentPaths>());
    } catch (const LoadError&) {
    }
    return 0;
}
