#pragma once

#include <string>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"

// The voice-command demo: recognised phrases turn its object. Each phrase that contains one of the five
// commands (exact, letter case included) sets the turning, the later test in the order up, down, left,
// right, stop winning; each frame the object then turns by 0.5 degrees about an axis of its own.
class Controller : public Behaviour {
public:
    enum class Around { stop, up, down, left, right };

    std::string CmdRotateToTheLeft = "rotate to the left";
    std::string CmdRotateToTheRight = "rotate to the right";
    std::string CmdRotateUp = "rotate up";
    std::string CmdRotateDown = "rotate down";
    std::string CmdStop = "stop";

    // The listener of the voice component's RecognitionResult, bound in the scene.
    void onReceiveRecognitionResult(const std::string& result);

    static void describe(TypeBuilder<Controller>& t) {
        t.field("CmdRotateToTheLeft", &Controller::CmdRotateToTheLeft)
            .field("CmdRotateToTheRight", &Controller::CmdRotateToTheRight)
            .field("CmdRotateUp", &Controller::CmdRotateUp)
            .field("CmdRotateDown", &Controller::CmdRotateDown)
            .field("CmdStop", &Controller::CmdStop)
            .field("rotateTo", &Controller::rotateTo)
            .method("onReceiveRecognitionResult", &Controller::onReceiveRecognitionResult);
    }

protected:
    void update() override;

private:
    Around rotateTo = Around::stop;
    float _speed = 0.5f;  // degrees per frame
};
