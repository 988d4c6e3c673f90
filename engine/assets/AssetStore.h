#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/assets/Asset.h"
#include "engine/assets/CodecContext.h"

class World;

// Loads each asset once per run and keeps it for the run; Refs to it stay valid across scenes.
class AssetStore : public AssetLoader {
public:
    explicit AssetStore(World& world) : world_(world) {}

    Asset* load(std::type_index type, const std::string& path, ReadContext& ctx) override;
    // Loads outside a file (code, sessions); throws LoadError.
    Asset* load(std::type_index type, const std::string& path);
    template <class A>
    A* load(const std::string& path) {
        return dynamic_cast<A*>(load(std::type_index(typeid(A)), path));
    }
    // Keeps an asset made at run time alive for the run.
    Asset* adopt(std::unique_ptr<Asset> asset);

private:
    World& world_;
    std::map<std::string, std::unique_ptr<Asset>> byPath_;
    std::vector<std::unique_ptr<Asset>> made_;
};
