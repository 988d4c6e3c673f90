#pragma once

#include <filesystem>
#include <memory>
#include <string>

// Facts about the running application: whether it runs as an Android player, its streaming-assets
// folder (files shipped as they are, such as the acoustic models), and whether the user asked for the
// libraries' own detail on the terminal (--verbose).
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

    bool verbose() const { return verbose_; }
    void setVerbose(bool on) { verbose_ = on; }

private:
    bool androidPlayer_;
    std::string streamingAssetsPath_;
    bool verbose_ = false;
};
