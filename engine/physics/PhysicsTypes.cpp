/*
 * Fills the type registry with the physics components, under the names given here. Collider is
 * abstract and goes in as a bare TypeInfo, whose fromObject yields null for an object of another
 * type; the concrete colliders, the controller and the body go through component.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

void registerPhysicsTypes(TypeRegistry& registry) {
    // The base of the colliders, so that scene references may ask for any collider.
    registry
        .add(std::make_unique<TypeInfo>("Collider", TypeKind::Component, std::type_index(typeid(Collider))))
        .fromObject = [](Object* o) -> void* { return dynamic_cast<Collider*>(o); };
    registry.component<BoxCollider>("BoxCollider");
    registry.component<SphereCollider>("SphereCollider");
    registry.component<CapsuleCollider>("CapsuleCollider");
    registry.component<CharacterController>("CharacterController");
    registry.component<Rigidbody>("Rigidbody");
}
