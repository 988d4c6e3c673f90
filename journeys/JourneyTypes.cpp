/*
 * Ties the name "FlySostra" to its component class in the given registry.
 */
#include "journeys/JourneyTypes.h"

#include "engine/assets/TypeBuilder.h"
#include "journeys/FlySostra.h"

void registerJourneyTypes(TypeRegistry& registry) {
    registry.component<FlySostra>("FlySostra");
}
