#include "app/AllTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioTypes.h"
#include "engine/input/InputTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "journeys/JourneyTypes.h"
#include "particles/ParticleTypes.h"
#include "practices/PracticeTypes.h"
#include "rig/RigTypes.h"
#include "voice/VoiceTypes.h"

void registerAllTypes(TypeRegistry& registry) {
    registerRenderTypes(registry);
    registerAudioTypes(registry);
    registerInputTypes(registry);
    registerPhysicsTypes(registry);
    registerUiTypes(registry);
    registerPracticeTypes(registry);
    registerJourneyTypes(registry);
    registerParticleTypes(registry);
    registerRigTypes(registry);
    registerVoiceTypes(registry);
}
