#pragma once

class TypeRegistry;

// Registers the voice subsystem's types and run-wide statics (DesktopSpeechRecognizer::_sp).
void registerVoiceTypes(TypeRegistry& registry);
