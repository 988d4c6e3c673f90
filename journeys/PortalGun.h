#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "journeys/Portal.h"

// Shoots the two simple portals onto surfaces of layer 10 with the mouse: the primary button places Red,
// the secondary one Blue (both in one frame: Red), where a ray from the main camera through the middle of
// its view hits. The portal faces out of the surface and stands 0.6 in front of it.
class PortalGun : public Behaviour {
public:
    static constexpr int kPortalLayer = 10;
    static constexpr float kStandOff = 0.6f;

    Ref<Portal> Red, Blue;

    static void describe(TypeBuilder<PortalGun>& t) {
        t.field("Red", &PortalGun::Red).field("Blue", &PortalGun::Blue);
    }

protected:
    void update() override;
};
