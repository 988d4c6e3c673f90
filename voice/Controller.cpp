/*
 * A recognised phrase only stores a direction in rotateTo; update() then turns the object that way
 * every frame until another command replaces it.
 */
#include "voice/Controller.h"

#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"

void Controller::onReceiveRecognitionResult(const std::string& result) {
    // An empty command text is found in every phrase, so it would always match.
    auto has = [&](const std::string& command) { return result.find(command) != std::string::npos; };
    // Separate tests, not an else chain: "rotate up then stop" sets up, then stop.
    if (has(CmdRotateUp)) rotateTo = Around::up;
    if (has(CmdRotateDown)) rotateTo = Around::down;
    if (has(CmdRotateToTheLeft)) rotateTo = Around::left;
    if (has(CmdRotateToTheRight)) rotateTo = Around::right;
    if (has(CmdStop)) rotateTo = Around::stop;
}

// Per frame, not scaled by frame time.
void Controller::update() {
    Vec3 axis(0.0f);
    switch (rotateTo) {
        case Around::up:
            axis = Vec3(1, 0, 0);
            break;
        case Around::down:
            axis = Vec3(-1, 0, 0);
            break;
        case Around::left:
            axis = Vec3(0, 1, 0);
            break;
        case Around::right:
            axis = Vec3(0, -1, 0);
            break;
        case Around::stop:
            // Leaves before the zero axis can reach angleAxisDegrees.
            return;
    }
    transform().setLocalRotation(transform().localRotation() * angleAxisDegrees(_speed, axis));
}
