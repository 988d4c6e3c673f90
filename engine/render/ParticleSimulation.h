#pragma once

#include "engine/core/EnrolledList.h"
#include "engine/core/Enrolment.h"

class ParticleSystem;
class World;

// Advances the live scene's particle systems once a frame, after every update and the timed sequences
// and before any lateUpdate: so what components set in update (a start colour) takes effect in the same
// frame, and a component that reads or writes the particles late in the frame sees this frame's births,
// whatever its place in scene order.
class ParticleSimulation : public Enrolment {
public:
    explicit ParticleSimulation(World& world);

    void enrol(Component& c) override;
    void leave(Component& c) override;

    EnrolledList<ParticleSystem>& systems() { return systems_; }
    // One step of dt seconds for every enrolled system (the frame hook calls this).
    void step(float dt);

private:
    EnrolledList<ParticleSystem> systems_;
};
