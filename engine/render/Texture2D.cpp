#include "engine/render/Texture2D.h"

#include <stb/stb_image.h>

#include <cstring>

#include "engine/assets/LoadError.h"

std::unique_ptr<Texture2D> Texture2D::fromFile(const std::string& realPath, const std::string& shownName) {
    int w = 0, h = 0, n = 0;
    // The size comes from the header first: an image larger than a texture may be is refused before
    // anything is decoded.
    if (stbi_info(realPath.c_str(), &w, &h, &n) && (w > kMaxSize || h > kMaxSize))
        throw LoadError(shownName + ": " + std::to_string(w) + "x" + std::to_string(h) +
                        " pixels, larger than a texture may be (" + std::to_string(kMaxSize) + "x" +
                        std::to_string(kMaxSize) + ")");
    stbi_uc* data = stbi_load(realPath.c_str(), &w, &h, &n, 4);
    if (!data) {
        const char* why = stbi_failure_reason();
        throw LoadError(shownName + ": not a readable image (" + (why ? why : "unknown error") + ")");
    }
    struct Freer {
        stbi_uc* data;
        ~Freer() { stbi_image_free(data); }
    } freer{data};
    if (w <= 0 || h <= 0 || w > kMaxSize || h > kMaxSize)
        throw LoadError(shownName + ": " + std::to_string(w) + "x" + std::to_string(h) +
                        " pixels, not a size a texture may be (1 to " + std::to_string(kMaxSize) + ")");
    auto t = std::make_unique<Texture2D>();
    t->width = w;
    t->height = h;
    t->pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    return t;
}
