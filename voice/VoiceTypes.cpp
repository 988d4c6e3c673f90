#include "voice/VoiceTypes.h"

#include "engine/assets/TypeBuilder.h"
#include "voice/DesktopSpeechRecognizer.h"

void registerVoiceTypes(TypeRegistry& registry) {
    registry.staticsOf<DesktopSpeechRecognizer>("DesktopSpeechRecognizer");
}
