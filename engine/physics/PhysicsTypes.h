#pragma once

class TypeRegistry;

// Registers the colliders, the rigid body and the character controller.
void registerPhysicsTypes(TypeRegistry& registry);
