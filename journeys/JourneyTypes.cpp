#include "journeys/JourneyTypes.h"

#include "engine/assets/TypeBuilder.h"
#include "journeys/FlySostra.h"
#include "journeys/ToCenter.h"
#include "journeys/fly.h"
#include "journeys/tunneling.h"

void registerJourneyTypes(TypeRegistry& registry) {
    registry.component<FlySostra>("FlySostra");
    registry.component<fly>("fly");
    registry.component<ToCenter>("ToCenter");
    registry.component<tunneling>("tunneling");
}
