/*
 * Decodes an image through stb_image and copies the result into a vector, so that stb's buffer can
 * be freed before returning.
 */
#include "engine/render/Texture2D.h"

#include <stb/stb_image.h>

#include <cstring>

#include "engine/assets/LoadError.h"

std::unique_ptr<Texture2D> Texture2D::fromFile(const std::string& realPath, const std::string& shownName) {
    int w = 0, h = 0, n = 0;
    // The 4 makes stb deliver four channels whatever the file holds; n receives the file's own
    // count.
    stbi_uc* data = stbi_load(realPath.c_str(), &w, &h, &n, 4);
    if (!data) {
        const char* why = stbi_failure_reason();
        throw LoadError(shownName + ": not a readable image (" + (why ? why : "unknown error") + ")");
    }
    auto t = std::make_unique<Texture2D>();
    t->width = w;
    t->height = h;
    t->pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    std::memcpy(t->pixels.data(), data, t->pixels.size());
    stbi_image_free(data);
    return t;
}
