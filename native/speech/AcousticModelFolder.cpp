/*
 * Looks over a model folder without loading it, and returns a message for the first fault found or
 * an empty string. Each file has to be readable and not empty, and most must also begin with a
 * known marker; nothing beyond the first bytes is read.
 */
#include "AcousticModelFolder.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>

namespace stillroom::speech {

namespace {

namespace fs = std::filesystem;

// The error code overloads report instead of throwing. A failed file_size returns the largest
// value, which passes the size test, so the error is checked after it.
bool readableFile(const fs::path& file) {
    std::error_code error;
    return fs::is_regular_file(file, error) && fs::file_size(file, error) > 0 && !error &&
           ::access(file.c_str(), R_OK) == 0;
}

// Compares at most eight bytes, so a head must not be longer. A file holding just "BM" does not
// match "BMDF".
bool startsWith(const fs::path& file, std::initializer_list<std::string_view> heads) {
    std::ifstream in(file, std::ios::binary);
    char buffer[8] = {};
    in.read(buffer, sizeof buffer);
    std::string_view got(buffer, static_cast<std::size_t>(in.gcount()));
    for (auto head : heads) {
        if (got.substr(0, head.size()) == head) return true;
    }
    return false;
}

}  // namespace

std::string AcousticModelFolder::problem(const std::string& folder) {
    std::error_code error;
    const fs::path root(folder);
    if (folder.empty() || !fs::is_directory(root, error))
        return "no acoustic model folder at '" + folder + "'";

    // Binary model definitions start with their magic (either byte order), text ones with a comment or
    // their version.
    const fs::path mdef = root / "mdef";
    if (!readableFile(mdef)) return "missing model definition '" + mdef.string() + "'";
    if (!startsWith(mdef, {"BMDF", "FDMB", "0.3", "#"}))
        return "unreadable model definition '" + mdef.string() + "'";

    // Parameter files carry the "s3" header.
    for (const char* name : {"means", "variances", "transition_matrices"}) {
        const fs::path file = root / name;
        if (!readableFile(file)) return "missing model file '" + file.string() + "'";
        if (!startsWith(file, {"s3"})) return "unreadable model file '" + file.string() + "'";
    }
    const fs::path sendump = root / "sendump";
    const fs::path weights = root / "mixture_weights";
    // Either file will do: sendump needs only to be readable, while mixture_weights must also have
    // its header.
    if (!readableFile(sendump) && !(readableFile(weights) && startsWith(weights, {"s3"})))
        return "missing mixture weights in '" + folder + "'";
    return {};
}

}  // namespace stillroom::speech
