#pragma once

#include <filesystem>
#include <string>

// The folder a run writes its snapshots into (the current folder, or the one named with --snapshots) and
// the rules a snapshot's file name follows: a path relative to the folder that stays inside it, neither
// by its text ("..", absolute) nor through a link, and that names no link or folder of its own, so that a
// session can replace no file but its own pictures there.
class SnapshotFolder {
public:
    explicit SnapshotFolder(std::filesystem::path folder = ".") : folder_(std::move(folder)) {}

    const std::filesystem::path& folder() const { return folder_; }

    // Where the snapshot `file` is written; throws LoadError saying why it may not be written there.
    std::filesystem::path place(const std::string& file) const;

private:
    std::filesystem::path folder_;
};
