#include "FuzzTargets.h"

const std::vector<FuzzTarget>& fuzzTargets() {
    static const std::vector<FuzzTarget> targets = {
        {"scene", fuzzSceneFile},           {"session", fuzzSessionFile}, {"project", fuzzProjectFile},
        {"material", fuzzMaterialFile},     {"sound", fuzzSoundFile},     {"jsgf", fuzzJsgfText},
        {"dictionary", fuzzDictionaryText}, {"gltf", fuzzGltfFile},       {"glb", fuzzGlbFile},
        {"texture", fuzzTextureFile},       {"shader", fuzzShaderFile},   {"microphone", fuzzMicrophoneSound},
    };
    return targets;
}
