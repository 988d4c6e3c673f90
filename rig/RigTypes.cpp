#include "rig/RigTypes.h"

#include "engine/assets/TypeBuilder.h"
#include "rig/AnimateOnInput.h"
#include "rig/AnimationInput.h"
#include "rig/CharacterLegs.h"
#include "rig/DisableLogs.h"
#include "rig/GazeToPump.h"
#include "rig/GazeTofly.h"
#include "rig/HeadBodyRig.h"
#include "rig/IKFootSolver.h"
#include "rig/IKTargetFollowVRRig.h"
#include "rig/PointerOm.h"
#include "rig/SceneLoad.h"
#include "rig/VRMap.h"
#include "rig/WalkingController.h"
#include "rig/XRConfigurator.h"
#include "rig/_VRMap.h"
#include "rig/gazeToPoint.h"

void registerRigTypes(TypeRegistry& registry) {
    registry.component<DisableLogs>("DisableLogs");
    registry.component<XRConfigurator>("XRConfigurator");
    registry.component<SceneLoad>("SceneLoad");
    registry.component<PointerOm>("PointerOm");
    registry.component<GazeTofly>("GazeTofly");
    registry.component<GazeToPump>("GazeToPump");
    registry.component<gazeToPoint>("gazeToPoint");
    registry.record<VRMap>("VRMap");
    registry.record<_VRMap>("_VRMap");
    registry.record<AnimationInput>("AnimationInput");
    registry.enumeration<HeadBodyRig::ForwardAxis>("HeadBodyRig::ForwardAxis",
                                                   {{"blue", HeadBodyRig::ForwardAxis::blue},
                                                    {"green", HeadBodyRig::ForwardAxis::green},
                                                    {"red", HeadBodyRig::ForwardAxis::red}});
    registry.component<HeadBodyRig>("HeadBodyRig");
    registry.component<WalkingController>("WalkingController");
    registry.component<CharacterLegs>("CharacterLegs");
    registry.component<IKTargetFollowVRRig>("IKTargetFollowVRRig");
    registry.component<IKFootSolver>("IKFootSolver");
    registry.component<AnimateOnInput>("AnimateOnInput");
}
