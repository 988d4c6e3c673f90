#include "app/AllTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioTypes.h"
#include "engine/render/RenderTypes.h"
#include "practices/PracticeTypes.h"

void registerAllTypes(TypeRegistry& registry) {
    registerRenderTypes(registry);
    registerAudioTypes(registry);
    registerPracticeTypes(registry);
}
