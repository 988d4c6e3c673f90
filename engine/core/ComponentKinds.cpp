/*
 * Numbers component classes densely from 0, in first-asked order.
 */
#include "engine/core/ComponentKinds.h"

int ComponentKinds::classOf(const std::type_info& type) {
    auto [it, added] = classes_.try_emplace(&type, static_cast<int>(classes_.size()));
    return it->second;
}
