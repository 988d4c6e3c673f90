#pragma once

class TypeRegistry;

// Registers the guided journeys' components.
void registerJourneyTypes(TypeRegistry& registry);
