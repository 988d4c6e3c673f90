#pragma once

#include <string>

#include "engine/assets/CodecContext.h"

class Object;
class Scene;
class TypeRegistry;

// Writes references as scene paths: {"ref": "Room/Ceiling", "component": "BoxCollider"}.
class PathRefWriter : public RefWriter {
public:
    explicit PathRefWriter(const TypeRegistry& registry) : registry_(registry) {}
    Json write(Object* target) override;

private:
    const TypeRegistry& registry_;
};

// The object tree of a scene with every component and its field values, as text.
std::string inspectScene(const Scene& scene, const TypeRegistry& registry);
