#include "practices/PracticeTypes.h"

#include "engine/assets/TypeBuilder.h"
#include "practices/BreatheControl.h"
#include "practices/ChakraControl.h"
#include "practices/EnergySphere.h"
#include "practices/EnergySphereVizualizer.h"
#include "practices/LaserStart.h"
#include "practices/MEDITATION.h"
#include "practices/MaskScaler.h"
#include "practices/Palming.h"
#include "practices/PhasedRoomMovement.h"
#include "practices/PortalManager.h"
#include "practices/Shield.h"
#include "practices/Tarq_Laser.h"
#include "practices/lvl.h"
#include "practices/orbController.h"

void registerPracticeTypes(TypeRegistry& registry) {
    registry.enumeration<Shield::shieldPhase>("Shield::shieldPhase",
                                              {{"none", Shield::shieldPhase::none},
                                               {"top", Shield::shieldPhase::top},
                                               {"side", Shield::shieldPhase::side},
                                               {"bottom", Shield::shieldPhase::bottom}});
    registry.component<orbController>("orbController");
    registry.component<Shield>("Shield");
    registry.component<ChakraControl>("ChakraControl");
    registry.component<MaskScaler>("MaskScaler");
    registry.enumeration<PortalManager::shieldPhase>("PortalManager::shieldPhase",
                                                     {{"none", PortalManager::shieldPhase::none},
                                                      {"top", PortalManager::shieldPhase::top},
                                                      {"side", PortalManager::shieldPhase::side},
                                                      {"bottom", PortalManager::shieldPhase::bottom}});
    registry.component<Tarq_Laser>("Tarq_Laser");
    registry.component<LaserStart>("LaserStart");
    registry.component<PortalManager>("PortalManager");
    using Phase = PhasedRoomMovement::FlyPhase;
    registry.enumeration<Phase>("PhasedRoomMovement::FlyPhase", {{"Initial", Phase::Initial},
                                                                 {"StartFly", Phase::StartFly},
                                                                 {"PatrolSmooth", Phase::PatrolSmooth},
                                                                 {"FaceTo", Phase::FaceTo},
                                                                 {"PatrolSmoothEnd", Phase::PatrolSmoothEnd},
                                                                 {"EndFly", Phase::EndFly}});
    registry.component<PhasedRoomMovement>("PhasedRoomMovement");
    registry.component<lvl>("lvl");
    using SpherePhase = EnergySphere::phase;
    registry.enumeration<SpherePhase>("EnergySphere::phase", {{"empty", SpherePhase::empty},
                                                              {"coherent", SpherePhase::coherent},
                                                              {"compress", SpherePhase::compress},
                                                              {"finishcompress", SpherePhase::finishcompress},
                                                              {"drag", SpherePhase::drag},
                                                              {"overcompress", SpherePhase::overcompress}});
    registry.component<EnergySphere>("EnergySphere");
    registry.component<EnergySphereVizualizer>("EnergySphereVizualizer");
    registry.component<BreatheControl>("BreatheControl");
    registry.component<Palming>("Palming");
    registry.component<MEDITATION>("MEDITATION");
}
