/*
 * Gives the registry each rig component class under a string that matches the class name, letter
 * case included.
 */
#include "rig/RigTypes.h"

#include "engine/assets/TypeBuilder.h"
#include "rig/DisableLogs.h"
#include "rig/GazeToPump.h"
#include "rig/GazeTofly.h"
#include "rig/PointerOm.h"
#include "rig/SceneLoad.h"
#include "rig/XRConfigurator.h"
#include "rig/gazeToPoint.h"

// The names are plain strings, so renaming a class does not change the name it is registered
// under.
void registerRigTypes(TypeRegistry& registry) {
    registry.component<DisableLogs>("DisableLogs");
    registry.component<XRConfigurator>("XRConfigurator");
    registry.component<SceneLoad>("SceneLoad");
    registry.component<PointerOm>("PointerOm");
    registry.component<GazeTofly>("GazeTofly");
    registry.component<GazeToPump>("GazeToPump");
    registry.component<gazeToPoint>("gazeToPoint");
}
