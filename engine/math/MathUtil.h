#pragma once

// Scalar helpers shared by components. Angles are in degrees.

// t limited to [0, 1].
float clamp01(float t);

// a + (b - a) * t with t limited to [0, 1], and without the limit.
float lerp(float a, float b, float t);
float lerpUnclamped(float a, float b, float t);

// Where value lies between a and b, as a fraction in [0, 1]; 0 when a == b.
float inverseLerp(float a, float b, float value);

// current moved towards target by at most maxDelta, never past it.
float moveTowards(float current, float target, float maxDelta);

// t wrapped into [0, length).
float repeat(float t, float length);

// t bouncing back and forth between 0 and length.
float pingPong(float t, float length);

// An angle wrapped into [0, 360).
float wrapDegrees(float degrees);

// The shortest signed difference target - current, in [-180, 180].
float deltaAngle(float current, float target);
