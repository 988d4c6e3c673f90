#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/render/Material.h"

class ParticleSystemRenderer;

// Where live particles are kept: relative to the system's transform (they move with it) or in the world.
enum class ParticleSystemSimulationSpace { Local, World };

// A simple particle emitter: while playing it emits emissionRate particles per second (at most
// maxParticles alive) from inside a sphere of shapeRadius around its object, each flying outwards at
// startSpeed with the start size, colour and lifetime of the moment it is born. Live particles age and
// move once a frame through the world's ParticleSimulation, after every update and before any
// lateUpdate: what components set in update (a start colour, say) takes effect in the same frame, and
// what reads the particles late in the frame sees this frame's births. In a world without that service
// the system advances in its own lateUpdate. Random draws come from the world's generator, so a run is
// deterministic.
//
// However large maxParticles is, at most kParticleLimit particles live (and so at most that many are
// born in one frame); a larger value is kept as set, with a warning at creation.
//
// The system draws through a ParticleSystemRenderer on its own object, added at creation when the
// scene does not place one; the field "material" is that renderer's shared material.
class ParticleSystem : public Component {
public:
    // One live particle. Positions and velocities are in the simulation space.
    struct Particle {
        Vec3 position{0.0f};
        Vec3 velocity{0.0f};
        float startLifetime = 0.0f;
        float remainingLifetime = 0.0f;  // the particle dies when this reaches 0
        float startSize = 0.0f;
        Color startColor{1.0f};
    };

    static constexpr int kParticleLimit = 100000;

    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor{1.0f};
    int maxParticles = 1000;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    float emissionRate = 10.0f;
    float shapeRadius = 1.0f;
    bool playOnAwake = true;

    void play();
    // Stops emitting; particles alive go on until their lifetime ends.
    void stop();
    // Removes every live particle.
    void clear();
    bool isPlaying() const { return playing_; }

    // maxParticles within 0 .. kParticleLimit.
    int particleLimit() const;
    // Emits count particles at once (up to particleLimit() alive), playing or not.
    void emit(int count);
    // Advances the particles and the emitter by dt seconds (the system does this itself each frame).
    void simulate(float dt);

    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Copies the live particles into out, as many as fit; returns the number copied.
    int getParticles(std::span<Particle> out) const;
    // Replaces the live particles with these (at most particleLimit()); records with no remaining lifetime
    // are dropped.
    void setParticles(std::span<const Particle> in);

    // The renderer on the same object (made when missing).
    ParticleSystemRenderer& renderer();
    Ref<Material> material() const;
    void setMaterial(Ref<Material> material);

    static void describe(TypeBuilder<ParticleSystem>& t);

    Enrolment* enrolment() const override;

protected:
    void awake() override;
    void lateUpdate() override;

private:
    void emitOne();

    std::vector<Particle> particles_;
    float emitDebt_ = 0.0f;
    bool playing_ = false;
};
