/*
 * Tells the registry how to load audio clips from files and how to create audio sources by name.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/assets/ContentPaths.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

void registerAudioTypes(TypeRegistry& registry) {
    registry.asset<AudioClip>("AudioClip",
                              [](const std::string& path, World& world) -> std::unique_ptr<Asset> {
                                  auto* paths = world.service<ContentPaths>();
                                  // The path is resolved when a clip loads, not at registration,
                                  // so ContentPaths must be in the world by then.
                                  if (!paths) throw LoadError(path + ": install the assets first");
                                  return AudioClip::fromFile(paths->existing(path).string(), path);
                              });
    registry.component<AudioSource>("AudioSource");
}
