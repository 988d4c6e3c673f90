#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// Turns its object about the vertical axis toward the main camera, staying level. The camera is taken
// once before the first frame; a scene's `target` is replaced by it.
class faceto : public Behaviour {
public:
    Ref<Transform> target;

    static void describe(TypeBuilder<faceto>& t) { t.field("target", &faceto::target); }

protected:
    void start() override;
    void update() override;
};
