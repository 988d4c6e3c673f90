#include "engine/render/Texture2D.h"

#include <stb/stb_image.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets/LoadError.h"

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool isPng(const std::vector<unsigned char>& bytes) {
    return bytes.size() >= 8 && std::memcmp(bytes.data(), kPngSignature, 8) == 0;
}

// A PNG's chunks, walked as the decoder walks them: each must lie within the file. The decoder grows its
// buffer to what a chunk claims, so a few bytes claiming a chunk of gigabytes would be an allocation
// the file did not earn. An empty text when the chunks are sound.
std::string pngChunkProblem(const std::vector<unsigned char>& bytes) {
    std::size_t at = 8;
    while (bytes.size() - at >= 8) {
        const unsigned char* p = bytes.data() + at;
        const std::size_t length = (std::size_t{p[0]} << 24) | (std::size_t{p[1]} << 16) |
                                   (std::size_t{p[2]} << 8) | std::size_t{p[3]};
        if (length > bytes.size() - at - 8)
            return "a chunk at byte " + std::to_string(at) + " claims " + std::to_string(length) +
                   " bytes, the file holds " + std::to_string(bytes.size() - at - 8) + " more";
        if (std::memcmp(p + 4, "IEND", 4) == 0) break;
        at += 8 + length + std::min<std::size_t>(4, bytes.size() - at - 8 - length);  // the CRC
    }
    return {};
}

}  // namespace

std::unique_ptr<Texture2D> Texture2D::fromFile(const std::string& realPath, const std::string& shownName) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(realPath, ec);
    if (ec) throw LoadError(shownName + ": not a readable image (" + ec.message() + ")");
    if (size > kMaxFileBytes)
        throw LoadError(shownName + ": " + std::to_string(size) +
                        " bytes, more than an image file may hold (" + std::to_string(kMaxFileBytes) + ")");
    std::ifstream in(realPath, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    // PNG alone: the decoder's readers of the other formats it knows are not safe on hostile files.
    if (!isPng(bytes)) throw LoadError(shownName + ": not a readable image (not a PNG file)");
    if (std::string why = pngChunkProblem(bytes); !why.empty())
        throw LoadError(shownName + ": not a readable image (" + why + ")");
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, n = 0;
    // The size comes from the header first: an image larger than a texture may be is refused before
    // anything is decoded.
    if (stbi_info_from_memory(bytes.data(), length, &w, &h, &n) && (w > kMaxSize || h > kMaxSize))
        throw LoadError(shownName + ": " + std::to_string(w) + "x" + std::to_string(h) +
                        " pixels, larger than a texture may be (" + std::to_string(kMaxSize) + "x" +
                        std::to_string(kMaxSize) + ")");
    stbi_uc* data = stbi_load_from_memory(bytes.data(), length, &w, &h, &n, 4);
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
