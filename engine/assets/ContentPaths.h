#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The content root; every path inside a scene or session file is relative to it and cannot leave it.
class ContentPaths {
public:
    explicit ContentPaths(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& root() const { return root_; }
    // The file for a content path; throws LoadError for absolute paths or paths that climb out.
    std::filesystem::path resolve(std::string_view relative) const;
    // Like resolve, and the file must exist.
    std::filesystem::path existing(std::string_view relative) const;

private:
    std::filesystem::path root_;
};
