#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The content root; every path inside a scene or session file is relative to it and cannot leave it,
// neither by its text ("..", absolute) nor through a link inside the folder that leads out of it.
class ContentPaths {
public:
    // The one folder whose entries may link out of the content folder: the acoustic-model folders
    // (one per language) link to the models the system installs. Through such a link only the folder
    // itself and the files of an acoustic model (isAcousticModelFile) are reached, no asset of another kind.
    static constexpr std::string_view kLinkedModels = "StreamingAssets/Vesperhall/acousticModels";

    // The names of the files the speech library reads from an acoustic-model folder.
    static bool isAcousticModelFile(std::string_view name);

    explicit ContentPaths(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& root() const { return root_; }
    // The real location of a content path, links followed; throws LoadError for absolute paths, paths
    // that climb out and paths that a link leads out.
    std::filesystem::path resolve(std::string_view relative) const;
    // Like resolve, and the file must exist.
    std::filesystem::path existing(std::string_view relative) const;

private:
    std::filesystem::path root_;
};
