#include "journeys/JourneyTypes.h"

#include "engine/assets/TypeBuilder.h"
#include "journeys/FlySostra.h"
#include "journeys/FlyVerlan.h"
#include "journeys/PlayerControls.h"
#include "journeys/Portal.h"
#include "journeys/PortalGun.h"
#include "journeys/Teleporter.h"
#include "journeys/ToCenter.h"
#include "journeys/fly.h"
#include "journeys/trigger.h"
#include "journeys/tunneling.h"

void registerJourneyTypes(TypeRegistry& registry) {
    registry.component<FlySostra>("FlySostra");
    registry.component<fly>("fly");
    registry.component<ToCenter>("ToCenter");
    registry.component<tunneling>("tunneling");
    registry.enumeration<FlyVerlan::pos>("FlyVerlan::pos", {{"inside", FlyVerlan::pos::inside},
                                                            {"wall", FlyVerlan::pos::wall},
                                                            {"outside", FlyVerlan::pos::outside}});
    registry.component<FlyVerlan>("FlyVerlan");
    registry.component<trigger>("trigger");
    registry.component<Portal>("Portal");
    registry.component<PortalGun>("PortalGun");
    registry.component<Teleporter>("Teleporter");
    registry.component<PlayerControls>("PlayerControls");
}
