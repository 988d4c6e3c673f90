#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AvatarIKGoal.h"
#include "engine/anim/Skeleton.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Json.h"
#include "engine/math/MathTypes.h"

class ContentPaths;

// What an animator plays, from a small file of ours (content/animators/*.json):
//   { "avatar": "models/avatar.gltf",
//     "states": [ { "name": "Idle", "motions": [ { "clip": "Idle" } ] },
//                 { "name": "Walk", "blend": ["x", "y"],
//                   "motions": [ { "clip": "WalkForward", "at": [0, 1] }, ... ] } ],
//     "transitions": [ { "from": "Idle", "to": "Walk", "when": { "isWalking": true }, "duration": 0.25 } ],
//     "ik": { "LeftFoot": ["LeftUpLeg", "LeftLeg", "LeftFoot"] } }
// The avatar file gives the skeleton and the clips (its animations by name). The first state plays first.
// A state blends its motions by one or two float parameters (the motions' points "at" in that space) or
// plays its one motion; a transition cross-fades to another state while every bool parameter it names
// has the value given. "ik" names each limb's three joints (upper, middle, end) for the IK pass.
class AnimatorController : public Asset {
public:
    struct Motion {
        int clip = 0;
        Vec2 at{0.0f};
    };
    struct State {
        std::string name;
        std::vector<Motion> motions;
        std::vector<int> blend;  // float inputs (numbers into floatInputs), none, one or two
        float speed = 1.0f;
    };
    struct Condition {
        int input = 0;  // a number into boolInputs
        bool value = true;
    };
    struct Transition {
        int from = 0;
        int to = 0;
        std::vector<Condition> when;
        float duration = 0.25f;
    };
    struct Limb {
        AvatarIKGoal goal = AvatarIKGoal::LeftFoot;
        int upper = 0, middle = 0, end = 0;  // joints
    };

    Skeleton skeleton;
    std::vector<AnimationClip> clips;
    std::vector<State> states;
    std::vector<Transition> transitions;
    std::vector<Limb> limbs;
    // The parameters the controller reads, by name.
    std::vector<std::string> floatInputs;
    std::vector<std::string> boolInputs;

    // Throws LoadError naming the file and the path of the field.
    static std::unique_ptr<AnimatorController> fromJson(const Json& doc, const std::string& shownName,
                                                        const ContentPaths& paths);
};
