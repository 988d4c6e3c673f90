#pragma once

class TypeRegistry;

// Registers the rig's components: display start-up, gaze menu items, the gaze pointer and targets, the
// small scene behaviours and the asteroid spawner.
void registerRigTypes(TypeRegistry& registry);
