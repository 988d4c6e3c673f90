#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Layer masks: one bit per layer.
struct LayerMask {
    std::uint32_t bits = 0;
    bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    static LayerMask of(int layer) { return LayerMask{layer >= 0 && layer < 32 ? 1u << layer : 0u}; }
    static LayerMask everything() { return LayerMask{~0u}; }
};

// What content/project.json says about the whole project.
struct ProjectSettings {
    static constexpr int kLayerCount = 32;

    std::vector<std::string> scenes;  // the build list, index 0 first
    std::array<std::string, kLayerCount> layers{"Default", "TransparentFX", "Ignore Raycast",
                                                "",        "Water",         "UI"};
    std::vector<std::string> tags{"Untagged", "MainCamera", "Player"};
    float fixedTimestep = 0.02f;
    std::vector<std::pair<int, int>> layerCollisions;  // pairs of layers that do not collide
    bool hasDisplayManager = false;  // the project has display settings: a display-loader manager
    std::vector<std::string> displayLoaders;

    // -1 when no layer has the name.
    int layerFromName(std::string_view name) const;
    const std::string& layerName(int layer) const;
    // The mask of the named layers; a name that no layer has adds nothing.
    LayerMask getMask(std::initializer_list<std::string_view> names) const;
    bool hasTag(std::string_view tag) const;
    bool layersCollide(int a, int b) const;
};
