#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// One fuzz target per file format. Each takes any bytes as the whole of one file of its format and reads
// it as the program does; whatever the bytes, it must return without a crash, a hang or memory running out.
// The fuzzer drives them through libFuzzer (./dev fuzz TARGET SECONDS); the tests replay every input that
// ever made one fail (crashes/TARGET/).
struct FuzzTarget {
    std::string_view name;
    int (*run)(const std::uint8_t* data, std::size_t size);
};

int fuzzSceneFile(const std::uint8_t* data, std::size_t size);
int fuzzSessionFile(const std::uint8_t* data, std::size_t size);
int fuzzProjectFile(const std::uint8_t* data, std::size_t size);
int fuzzMaterialFile(const std::uint8_t* data, std::size_t size);
int fuzzSoundFile(const std::uint8_t* data, std::size_t size);
int fuzzJsgfText(const std::uint8_t* data, std::size_t size);
int fuzzDictionaryText(const std::uint8_t* data, std::size_t size);
int fuzzGltfFile(const std::uint8_t* data, std::size_t size);
int fuzzGlbFile(const std::uint8_t* data, std::size_t size);
int fuzzTextureFile(const std::uint8_t* data, std::size_t size);
int fuzzShaderFile(const std::uint8_t* data, std::size_t size);
int fuzzMicrophoneSound(const std::uint8_t* data, std::size_t size);

const std::vector<FuzzTarget>& fuzzTargets();
