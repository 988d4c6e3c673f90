#pragma once

class TypeRegistry;

// Registers the voice subsystem's components, records and enums, and its run-wide statics
// (DesktopSpeechRecognizer::_sp).
void registerVoiceTypes(TypeRegistry& registry);
