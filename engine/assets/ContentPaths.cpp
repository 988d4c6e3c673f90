#include "engine/assets/ContentPaths.h"

#include <algorithm>
#include <iterator>

#include "engine/assets/LoadError.h"

namespace {
bool startsWith(const std::filesystem::path& p, const std::filesystem::path& prefix) {
    // Compares whole path components, so a folder "content2" does not count as lying under
    // "content", as it would in a plain text comparison.
    auto mismatch = std::mismatch(prefix.begin(), prefix.end(), p.begin(), p.end());
    return mismatch.first == prefix.end();
}
}  // namespace

bool ContentPaths::isAcousticModelFile(std::string_view name) {
    static constexpr std::string_view kFiles[] = {
        "mdef",    "means",       "variances",         "mixture_weights", "transition_matrices",
        "sendump", "feat.params", "feature_transform", "noisedict",
    };
    return std::find(std::begin(kFiles), std::end(kFiles), name) != std::end(kFiles);
}

std::filesystem::path ContentPaths::resolve(std::string_view relative) const {
    std::string text(relative);
    if (text.empty()) throw LoadError("empty content path");
    if (text.find('\0') != std::string::npos) throw LoadError("content path holds a NUL character");
    std::filesystem::path p(text);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory())
        throw LoadError("content path '" + text + "' must be relative to the content folder");
    std::filesystem::path normal = p.lexically_normal();
    if (normal.empty() || *normal.begin() == "..")
        throw LoadError("content path '" + text + "' leaves the content folder");
    std::error_code ec;
    std::filesystem::path root = std::filesystem::weakly_canonical(root_, ec);
    if (ec) throw LoadError("content path '" + text + "': the content folder cannot be resolved");
    std::filesystem::path real = std::filesystem::weakly_canonical(root / normal, ec);
    if (ec) throw LoadError("content path '" + text + "' cannot be resolved (" + ec.message() + ")");
    const std::filesystem::path models(kLinkedModels);
    const auto depth =
        std::distance(normal.begin(), normal.end()) - std::distance(models.begin(), models.end());
    const bool linkedModel = startsWith(normal, models) &&
                             (depth == 1 || (depth == 2 && isAcousticModelFile(normal.filename().string())));
    if (!linkedModel && !startsWith(real, root))
        throw LoadError("content path '" + text + "' leads out of the content folder through a link (to '" +
                        real.string() + "')");
    return real;
}

std::filesystem::path ContentPaths::existing(std::string_view relative) const {
    std::filesystem::path p = resolve(relative);
    std::error_code ec;
    if (!std::filesystem::exists(p, ec))
        throw LoadError("content file '" + std::string(relative) + "' not found");
    return p;
}
