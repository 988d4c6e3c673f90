#pragma once

#include <cstdint>

// Frame time as components read it.
class Time {
public:
    static constexpr float kMaxDeltaTime = 1.0f / 3.0f;
    // The most physics steps one frame runs.
    static constexpr int kMaxFixedSteps = 100;

    float deltaTime() const { return deltaTime_; }
    float time() const { return static_cast<float>(time_); }
    double timeAsDouble() const { return time_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    // The number of the frame running now (1 for the first); between frames, the last one run.
    std::int64_t frameCount() const { return frameCount_; }
    // True while the physics steps of a frame run: deltaTime then reads as fixedDeltaTime.
    bool inFixedStep() const { return inFixedStep_; }

    void setFixedDeltaTime(float step) { fixedDeltaTime_ = step; }

private:
    friend class World;
    float deltaTime_ = 0.0f;
    double time_ = 0.0;
    float fixedDeltaTime_ = 0.02f;
    std::int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};
