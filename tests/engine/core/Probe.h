/*
 * Gives tests a component that appends each callback it receives to a vector held by the test, so
 * probes sharing one vector leave a single common order of calls.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

// Records every moment it receives as "name.moment".
class Probe : public Behaviour {
public:
    explicit Probe(std::vector<std::string>* calls, std::string name)
        : calls_(calls), name_(std::move(name)) {}

    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

private:
    void note(const char* moment) { calls_->push_back(name_ + "." + moment); }
    // Not owned; must outlive the probe, which still writes to it in onDisable and onDestroy.
    std::vector<std::string>* calls_;
    std::string name_;
};
