#pragma once

class TypeRegistry;

// Registers the rig's components: display start-up, gaze menu items, the gaze pointer and targets.
void registerRigTypes(TypeRegistry& registry);
