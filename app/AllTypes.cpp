#include "app/AllTypes.h"

#include "engine/assets/TypeRegistry.h"

#if STILLROOM_HAS_ENGINE_RENDER
#include "engine/render/RenderTypes.h"
#endif
#if STILLROOM_HAS_ENGINE_AUDIO
#include "engine/audio/AudioTypes.h"
#endif
#if STILLROOM_HAS_PRACTICES
#include "practices/PracticeTypes.h"
#endif

void registerAllTypes([[maybe_unused]] TypeRegistry& registry) {
#if STILLROOM_HAS_ENGINE_RENDER
    registerRenderTypes(registry);
#endif
#if STILLROOM_HAS_ENGINE_AUDIO
    registerAudioTypes(registry);
#endif
#if STILLROOM_HAS_PRACTICES
    registerPracticeTypes(registry);
#endif
}
