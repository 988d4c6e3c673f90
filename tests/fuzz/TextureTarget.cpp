// An image file decoded into a texture, as the renderer reads a material's texture.
#include "FuzzTargets.h"
#include "MemoryFile.h"
#include "engine/assets/LoadError.h"
#include "engine/render/Texture2D.h"

int fuzzTextureFile(const std::uint8_t* data, std::size_t size) {
    static MemoryFile file("stillroom-fuzz-texture");
    if (!file.write(data, size)) return 0;
    try {
        Texture2D::fromFile(file.path(), "textures/fuzz.png");
    } catch (const LoadError&) {
    }
    return 0;
}
