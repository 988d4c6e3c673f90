#include "rig/RigTypes.h"

#include "engine/assets/TypeBuilder.h"
#include "rig/AlignManaken.h"
#include "rig/AnimateOnInput.h"
#include "rig/AnimationInput.h"
#include "rig/Asteroids.h"
#include "rig/CharacterLegs.h"
#include "rig/DisableLogs.h"
#include "rig/Follow.h"
#include "rig/GazeToPump.h"
#include "rig/GazeTofly.h"
#include "rig/HeadBodyRig.h"
#include "rig/HoldY.h"
#include "rig/IKFootSolver.h"
#include "rig/IKTargetFollowVRRig.h"
#include "rig/LookAtTarget.h"
#include "rig/LookForward.h"
#include "rig/MicInput.h"
#include "rig/PointerOm.h"
#include "rig/RandomAppaance.h"
#include "rig/Rotate.h"
#include "rig/Rotatory.h"
#include "rig/SceneLoad.h"
#include "rig/SetPos.h"
#include "rig/SkyboxRotator.h"
#include "rig/VRFollower.h"
#include "rig/VRMap.h"
#include "rig/WalkingController.h"
#include "rig/XRConfigurator.h"
#include "rig/_VRMap.h"
#include "rig/faceto.h"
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
    registry.component<faceto>("faceto");
    registry.component<Follow>("Follow");
    registry.component<LookForward>("LookForward");
    registry.component<RandomAppaance>("RandomAppaance");
    registry.component<Rotate>("Rotate");
    registry.component<Rotatory>("Rotatory");
    registry.component<HoldY>("HoldY");
    registry.component<VRFollower>("VRFollower");
    registry.component<AlignManaken>("AlignManaken");
    registry.component<SetPos>("SetPos");
    registry.component<LookAtTarget>("LookAtTarget");
    registry.component<SkyboxRotator>("SkyboxRotator");
    registry.component<MicInput>("MicInput");
    registry.component<Asteroids>("Asteroids");
}
