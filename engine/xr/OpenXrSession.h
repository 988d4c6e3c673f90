#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/math/MathTypes.h"
#include "engine/render/EyeViewSource.h"
#include "engine/xr/OpenXrApi.h"

struct GraphicsBinding;
class World;

// One OpenXR session on the renderer's OpenGL context, from its creation by the display loader's start
// to its end by the loader's stop. It follows the session's states (ready: begin; stopping: end; loss
// pending and exiting are reported to the loader), keeps a reference space (the stage where the runtime
// offers one, else local) and an action set with the grip poses of both hands, bound for the common
// controller profiles.
//
// Each frame of a running session, in the input phase: it waits for the runtime's frame and begins it,
// locates the head, the hands and the eyes at the frame's predicted display time, and puts the head's
// pose on the main camera and the grips' on the objects "LeftHand" and "RightHand" (relative to the
// camera's parent, the tracking space's place in the scene). At the end of the render phase it ends the
// frame, with the projection layer the renderer submitted, or with none. The predicted time only
// places the poses: the world's clock stays the engine's. The main camera's eyes for the frame are the
// located views (their place relative to the head and their fields of view).
class OpenXrSession : public EyeViewSource {
public:
    // What the session asks of its loader after a frame's input step.
    enum class Outcome { Running, Lost, Exiting };

    // The session on that binding, or nullptr with the reason.
    static std::unique_ptr<OpenXrSession> create(World& world, const OpenXrApi& api, XrInstance instance,
                                                 XrSystemId system, const GraphicsBinding& binding,
                                                 std::string& why);
    ~OpenXrSession() override;
    OpenXrSession(const OpenXrSession&) = delete;
    OpenXrSession& operator=(const OpenXrSession&) = delete;

    // The input step: the runtime's events, then this frame's wait, begin and poses.
    Outcome update();
    // The end of the render phase: ends the frame begun in the input step.
    void endFrame();

    // For the renderer, between the two.
    const OpenXrApi& api() const { return api_; }
    XrSession handle() const { return session_; }
    XrSpace space() const { return space_; }
    XrSessionState state() const { return state_; }
    // Whether this frame was begun and the runtime wants pictures of it.
    bool shouldRender() const { return frameOpen_ && frameState_.shouldRender == XR_TRUE && viewsValid_; }
    // This frame's eyes (0 left, 1 right) in the reference space, as located.
    const XrView& view(int eye) const { return views_[eye == 1 ? 1 : 0]; }
    // An eye's place relative to the head, in the engine's axes (+z forward, left-handed).
    Vec3 eyePosition(int eye) const { return eyePosition_[eye == 1 ? 1 : 0]; }
    Quat eyeRotation(int eye) const { return eyeRotation_[eye == 1 ? 1 : 0]; }
    // The images the renderer drew this frame, one view per eye, ended with the frame as its projection
    // layer.
    void submit(const std::array<XrCompositionLayerProjectionView, 2>& views);
    // Called once as the session ends, before its handle goes (what was made with it is let go then).
    void onEnd(std::function<void()> listener) { onEnd_ = std::move(listener); }

    // The main camera's eyes of this frame, relative to the head; false for other cameras and in frames
    // without located views.
    bool eyeViews(const Camera& camera, std::array<EyeView, 2>& eyes) override;

    // OpenXR's axes (right-handed, looking along -z) to the engine's (left-handed, looking along +z).
    static Vec3 toEngine(const XrVector3f& v);
    static Quat toEngine(const XrQuaternionf& q);

private:
    OpenXrSession(World& world, const OpenXrApi& api, XrInstance instance, XrSystemId system);
    bool make(const GraphicsBinding& binding, std::string& why);
    bool makeActions(std::string& why);
    Outcome pollEvents();
    void beginFrame();
    void track();
    void place(const char* object, const XrSpaceLocation& location);
    bool lostBy(XrResult r);

    World& world_;
    const OpenXrApi& api_;
    XrInstance instance_;
    XrSystemId system_;
    XrSession session_ = XR_NULL_HANDLE;
    XrSpace space_ = XR_NULL_HANDLE;
    XrSpace head_ = XR_NULL_HANDLE;
    XrActionSet actionSet_ = XR_NULL_HANDLE;
    XrAction grip_ = XR_NULL_HANDLE;
    XrPath handPaths_[2] = {XR_NULL_PATH, XR_NULL_PATH};
    XrSpace hands_[2] = {XR_NULL_HANDLE, XR_NULL_HANDLE};
    XrSessionState state_ = XR_SESSION_STATE_UNKNOWN;
    bool running_ = false;
    bool lost_ = false;
    bool frameOpen_ = false;
    bool viewsValid_ = false;
    bool submitted_ = false;
    XrFrameState frameState_ = xrStruct<XrFrameState>(XR_TYPE_FRAME_STATE);
    std::array<XrView, 2> views_{};
    std::array<XrCompositionLayerProjectionView, 2> layerViews_{};
    std::function<void()> onEnd_;
    Vec3 eyePosition_[2] = {Vec3(0.0f), Vec3(0.0f)};
    Quat eyeRotation_[2] = {Quat(1.0f, 0.0f, 0.0f, 0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f)};
};
