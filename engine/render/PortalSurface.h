#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// A see-through portal: a surface that shows, for each eye, the view through its partner surface. Its
// size is its object's local scale; beyond maxRenderingDistance from the camera it is not drawn, and its
// fading is scaled by that distance.
class PortalSurface : public Behaviour {
public:
    Ref<PortalSurface> partner;
    float maxRenderingDistance = 200.0f;

    static void describe(TypeBuilder<PortalSurface>& t) {
        t.field("partner", &PortalSurface::partner)
            .field("maxRenderingDistance", &PortalSurface::maxRenderingDistance);
    }
};
