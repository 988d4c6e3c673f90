#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/render/RenderScene.h"

// A see-through portal: a surface that shows, for each eye, the view through its partner surface. Its
// size is its object's local scale; beyond maxRenderingDistance from the camera it is not drawn, and its
// fading is scaled by that distance. The surface is a double-sided unit square in its object's local x-y
// plane; what an eye sees through it is what a camera placed the same way relative to the partner sees
// (a direction through this surface goes on as the same direction in the partner's frame).
class PortalSurface : public Behaviour {
public:
    Ref<PortalSurface> partner;
    float maxRenderingDistance = 200.0f;

    static void describe(TypeBuilder<PortalSurface>& t) {
        t.field("partner", &PortalSurface::partner)
            .field("maxRenderingDistance", &PortalSurface::maxRenderingDistance);
    }

    Enrolment* enrolment() const override { return world().service<RenderScene>(); }
};
