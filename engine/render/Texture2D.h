#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

// An image decoded from a PNG file: rows top first, 4 bytes per pixel (red, green, blue, alpha).
class Texture2D : public Texture {
public:
    // The widest and tallest texture read from a file, in pixels (256 MiB decoded).
    static constexpr int kMaxSize = 8192;
    // The largest image file read.
    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{256} << 20;

    std::vector<std::uint8_t> pixels;

    // Decodes the file at realPath; shownName names it in errors. Throws LoadError, also for an image
    // wider or taller than kMaxSize (refused from its header, before it is decoded).
    static std::unique_ptr<Texture2D> fromFile(const std::string& realPath, const std::string& shownName);
};
