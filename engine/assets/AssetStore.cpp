/*
 * Keeps one asset per content path: the first request runs the loader registered for the type, and
 * later requests get the stored pointer. The overload with a ReadContext forwards to the plain one
 * and rethrows its LoadError with the file and field path in front. The store owns loaded and
 * adopted assets alike, so callers receive plain pointers.
 */
#include "engine/assets/AssetStore.h"

#include "engine/assets/LoadError.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/World.h"

Asset* AssetStore::load(std::type_index type, const std::string& path, ReadContext& ctx) {
    try {
        return load(type, path);
    } catch (const LoadError& e) {
        ctx.fail(e.what());
    }
}

Asset* AssetStore::load(std::type_index type, const std::string& path) {
    TypeRegistry* registry = world_.service<TypeRegistry>();
    const TypeInfo* info = registry ? registry->find(type) : nullptr;
    if (!info || !info->loadAsset) throw LoadError("no loader for this kind of asset ('" + path + "')");
    auto it = byPath_.find(path);
    if (it != byPath_.end()) {
        // The path alone is the key, so a hit may be an asset of another type; it is refused
        // rather than loaded a second time.
        if (!info->fromObject(it->second.get()))
            throw LoadError("asset '" + path + "' is already loaded as another kind than " + info->name);
        return it->second.get();
    }
    std::unique_ptr<Asset> asset = info->loadAsset(path, world_);
    if (!asset) throw LoadError("asset '" + path + "' could not be loaded as " + info->name);
    asset->path = path;
    Asset* raw = asset.get();
    // Stored only after the loader succeeded, so a failed path leaves no entry and the next
    // request runs the loader again.
    byPath_[path] = std::move(asset);
    return raw;
}

Asset* AssetStore::adopt(std::unique_ptr<Asset> asset) {
    made_.push_back(std::move(asset));
    return made_.back().get();
}
