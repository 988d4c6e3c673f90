// A glTF model (.gltf or .glb) read into a mesh from a content folder of its own, where a buffer file
// beside it (models/fuzz.bin) and one outside the folder (../outside.bin) are there to be named.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzTargets.h"
#include "engine/assets/ContentPaths.h"
#include "engine/assets/LoadError.h"
#include "engine/render/Mesh.h"

namespace {

namespace fs = std::filesystem;

// The folder of the inputs, removed when the program ends.
struct ModelFolder {
    fs::path base;
    ModelFolder() {
        // In memory where the system has a folder for it, so that each input costs no disk write.
        const fs::path shm = "/dev/shm";
        base = (fs::is_directory(shm) ? shm : fs::temp_directory_path()) /
               ("stillroom-fuzz-model-" + std::to_string(::getpid()));
        fs::create_directories(base / "content" / "models");
        const std::string floats(64, '\0');
        std::ofstream(base / "content" / "models" / "fuzz.bin", std::ios::binary) << floats;
        std::ofstream(base / "outside.bin", std::ios::binary) << floats;
    }
    ~ModelFolder() {
        std::error_code ec;
        fs::remove_all(base, ec);
    }
};

int readModel(const std::uint8_t* data, std::size_t size, const char* name) {
    static const ModelFolder folder;
    const fs::path& base = folder.base;
    static const ContentPaths paths(base / "content");
    {
        std::ofstream out(base / "content" / "models" / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) return 0;
    }
    try {
        Mesh::fromGltf(paths, std::string("models/") + name);
    } catch (const LoadError&) {
    }
    return 0;
}

}  // namespace

int fuzzGltfFile(const std::uint8_t* data, std::size_t size) {
    return readModel(data, size, "fuzz.gltf");
}

int fuzzGlbFile(const std::uint8_t* data, std::size_t size) {
    return readModel(data, size, "fuzz.glb");
}
