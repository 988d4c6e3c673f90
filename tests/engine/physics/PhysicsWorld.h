#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/EngineAssets.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SimulatedClock.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

// A world with the physics types and the physics service, at 50 frames per second (one fixed step of
// 0.02 s per frame unless a test asks for another rate), with the layers "Room" (8) and "Chakra" (9).
struct PhysicsWorld {
    explicit PhysicsWorld(double fps = 50.0) : world(std::make_unique<SimulatedClock>(fps)) {
        registerPhysicsTypes(registry);
        world.project().layers[8] = "Room";
        world.project().layers[9] = "Chakra";
        world.log().addSink(&logged);
    }
    ~PhysicsWorld() { world.log().removeSink(&logged); }

    World world;
    TypeRegistry& registry = installAssets(world, STILLROOM_TEST_DATA "/assets");
    Physics& physics = installPhysics(world);
    Scene& scene = world.scenes().createScene("test");
    MemoryLogSink logged;

    SceneObject* object(const std::string& name, Vec3 position = Vec3(0.0f), SceneObject* parent = nullptr) {
        SceneObject* o = scene.createObject(name, parent ? &parent->transform() : nullptr);
        o->transform().setPosition(position);
        return o;
    }
    // A box collider standing still.
    BoxCollider* box(const std::string& name, Vec3 position, Vec3 size) {
        auto* b = object(name, position)->addComponent<BoxCollider>();
        b->size = size;
        return b;
    }
    // A floor whose top is at height 0.
    BoxCollider* floor() { return box("Floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(20.0f, 1.0f, 20.0f)); }
    // A sphere with a rigid body.
    Rigidbody* ball(const std::string& name, Vec3 position, float radius = 0.5f) {
        SceneObject* o = object(name, position);
        o->addComponent<SphereCollider>()->radius = radius;
        return o->addComponent<Rigidbody>();
    }
};

// Notes the trigger moments its object receives, as "<object>.enter <other object>".
class TriggerProbe : public Behaviour {
public:
    explicit TriggerProbe(std::vector<std::string>* notes) : notes_(notes) {}
    void triggerEnter(Collider& other) override { note("enter", other); }
    void triggerStay(Collider& other) override { note("stay", other); }
    void triggerExit(Collider& other) override { note("exit", other); }

private:
    void note(const char* what, Collider& other) {
        notes_->push_back(gameObject().name() + "." + what + " " + other.gameObject().name());
    }
    std::vector<std::string>* notes_;
};
