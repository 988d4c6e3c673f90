#pragma once

#include <filesystem>
#include <memory>
#include <string>

// Facts about the running application: whether it runs as an Android player, and its streaming-assets
// folder (files shipped as they are, such as the acoustic models).
class Application {
public:
    Application(bool androidPlayer, std::string streamingAssetsPath)
        : androidPlayer_(androidPlayer), streamingAssetsPath_(std::move(streamingAssetsPath)) {}

    // A desktop player: streaming assets in <content root>/StreamingAssets.
    static std::unique_ptr<Application> desktop(const std::filesystem::path& contentRoot) {
        return std::make_unique<Application>(false, (contentRoot / "StreamingAssets").string());
    }

    bool isAndroidPlayer() const { return androidPlayer_; }
    // Without a trailing separator.
    const std::string& streamingAssetsPath() const { return streamingAssetsPath_; }

private:
    bool androidPlayer_;
    std::string streamingAssetsPath_;
};
