#include "rig/RigTypes.h"

#include "engine/assets/TypeBuilder.h"
#include "rig/AlignManaken.h"
#include "rig/Asteroids.h"
#include "rig/DisableLogs.h"
#include "rig/Follow.h"
#include "rig/GazeToPump.h"
#include "rig/GazeTofly.h"
#include "rig/HoldY.h"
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
#include "rig/XRConfigurator.h"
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
