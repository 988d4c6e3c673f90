#include "app/SnapshotFolder.h"

#include <algorithm>

#include "engine/assets/LoadError.h"

namespace fs = std::filesystem;

fs::path SnapshotFolder::place(const std::string& file) const {
    const std::string quoted = "\"" + file + "\"";
    if (file.find('\0') != std::string::npos) throw LoadError(quoted + " holds a NUL character");
    const fs::path p(file);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory())
        throw LoadError(quoted + " must be relative to the folder snapshots are written into");
    const fs::path normal = p.lexically_normal();
    if (normal.empty() || *normal.begin() == ".." || !normal.has_filename())
        throw LoadError(quoted + " leaves the folder snapshots are written into");
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(fs::absolute(folder_, ec), ec);
    const fs::path at = base / normal;
    // The folder the file goes into, links followed, must be the snapshot folder or inside it.
    const fs::path parent = fs::weakly_canonical(at.parent_path(), ec);
    if (ec) throw LoadError(quoted + " cannot be resolved (" + ec.message() + ")");
    const auto mismatch = std::mismatch(base.begin(), base.end(), parent.begin(), parent.end());
    if (mismatch.first != base.end())
        throw LoadError(quoted + " leads out of the folder snapshots are written into through a link");
    const fs::file_status status = fs::symlink_status(at, ec);
    if (fs::is_symlink(status)) throw LoadError(quoted + " is a link; a snapshot replaces no link");
    if (fs::exists(status) && !fs::is_regular_file(status))
        throw LoadError(quoted + " is not a file a snapshot may replace");
    return at;
}
