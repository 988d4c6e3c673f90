#pragma once

#include "engine/assets/CodecContext.h"

class Scene;

// Resolves {"ref": "path"} in the values a session writes, against the live scene.
class SceneRefResolver : public RefResolver {
public:
    explicit SceneRefResolver(Scene& scene) : scene_(scene) {}
    Object* resolve(const Json& spec, const RefQuery& query, ReadContext& ctx) override;

private:
    Scene& scene_;
};
