#pragma once

class TypeRegistry;

// Registers the audio asset (AudioClip, from WAV files) and component (AudioSource).
void registerAudioTypes(TypeRegistry& registry);
