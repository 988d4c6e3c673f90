#pragma once

#include <string>

// How the two eyes are drawn.
enum class StereoRenderingMode { MultiPass, SinglePass, SinglePassInstanced, SinglePassMultiview };

// The member's name as text ("MultiPass", ...).
const char* stereoRenderingModeName(StereoRenderingMode mode);

// The head-mounted display as the renderer sees it: enabled while a display loader's subsystems run,
// the eye-texture size (the display's own per-eye resolution times the resolution scale) and the stereo
// rendering mode of the running device. The scale is a setting of the run: it outlives the device.
class StereoDisplay {
public:
    bool enabled() const { return enabled_; }
    // The device now showing, or "" while none is.
    const std::string& device() const { return device_; }
    StereoRenderingMode stereoRenderingMode() const { return mode_; }
    // Whether the device tracks the head and hands itself (a headset's session), so that simulated ones
    // leave them alone.
    bool tracksHead() const { return tracksHead_; }
    void setTracksHead(bool tracks) { tracksHead_ = tracks; }

    float eyeTextureResolutionScale() const { return scale_; }
    // A scale that is not a positive finite number is ignored (false).
    bool setEyeTextureResolutionScale(float scale);
    int eyeTextureWidth() const;
    int eyeTextureHeight() const;

    // The running device, from the loaders.
    void open(std::string device, int eyeWidth, int eyeHeight, StereoRenderingMode mode);
    void close();

private:
    bool enabled_ = false;
    std::string device_;
    int eyeWidth_ = 0;
    int eyeHeight_ = 0;
    float scale_ = 1.0f;
    StereoRenderingMode mode_ = StereoRenderingMode::MultiPass;
    bool tracksHead_ = false;
};
