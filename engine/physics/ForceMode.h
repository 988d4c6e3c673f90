#pragma once

// How Rigidbody::addForce and addTorque read their vector. The first two act over the next step (scaled by
// its length), the last two at once; Force and Impulse are divided by the mass (torques by the inertia).
enum class ForceMode {
    Force,           // newtons: the continuous force
    Acceleration,    // metres per second squared, whatever the mass
    Impulse,         // newton seconds
    VelocityChange,  // metres per second, whatever the mass
};
