/*
 * Answers layer, tag and collision questions by linear search over the project's small lists.
 */
#include "engine/core/ProjectSettings.h"

#include <algorithm>

int ProjectSettings::layerFromName(std::string_view name) const {
    // Unused layers have empty names, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (layers[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& ProjectSettings::layerName(int layer) const {
    // Static, so the returned reference outlives the call.
    static const std::string none;
    return layer >= 0 && layer < kLayerCount ? layers[static_cast<size_t>(layer)] : none;
}

LayerMask ProjectSettings::getMask(std::initializer_list<std::string_view> names) const {
    LayerMask mask;
    for (std::string_view name : names)
        mask.bits |= LayerMask::of(layerFromName(name)).bits;
    return mask;
}

bool ProjectSettings::hasTag(std::string_view tag) const {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

bool ProjectSettings::layersCollide(int a, int b) const {
    // A pair counts in either order; layers not listed collide.
    for (auto [x, y] : layerCollisions)
        if ((x == a && y == b) || (x == b && y == a)) return false;
    return true;
}
