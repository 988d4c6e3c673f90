#include "engine/xr/OpenXrSession.h"

// The OpenGL extension's requirements (no platform's types are needed for them).
#define XR_USE_GRAPHICS_API_OPENGL
#include <openxr/openxr_platform.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsBinding.h"
#include "engine/xr/OpenXrBindingChain.h"

namespace {

// The controllers whose grip poses are suggested: the runtime keeps those of the profile it has.
const char* const kProfiles[] = {
    "/interaction_profiles/khr/simple_controller",       "/interaction_profiles/oculus/touch_controller",
    "/interaction_profiles/valve/index_controller",      "/interaction_profiles/htc/vive_controller",
    "/interaction_profiles/microsoft/motion_controller",
};
const char* const kHandObjects[] = {"LeftHand", "RightHand"};

constexpr XrSpaceLocationFlags kPoseValid =
    XR_SPACE_LOCATION_POSITION_VALID_BIT | XR_SPACE_LOCATION_ORIENTATION_VALID_BIT;

}  // namespace

Vec3 OpenXrSession::toEngine(const XrVector3f& v) {
    return Vec3(v.x, v.y, -v.z);
}

Quat OpenXrSession::toEngine(const XrQuaternionf& q) {
    // Mirroring the z axis keeps a rotation's z part and turns the other two around.
    return glm::normalize(Quat(q.w, -q.x, -q.y, q.z));
}

OpenXrSession::OpenXrSession(World& world, const OpenXrApi& api, XrInstance instance, XrSystemId system)
    : world_(world), api_(api), instance_(instance), system_(system) {
    for (auto& v : views_)
        v = xrStruct<XrView>(XR_TYPE_VIEW);
}

std::unique_ptr<OpenXrSession> OpenXrSession::create(World& world, const OpenXrApi& api, XrInstance instance,
                                                     XrSystemId system, const GraphicsBinding& binding,
                                                     std::string& why) {
    std::unique_ptr<OpenXrSession> s(new OpenXrSession(world, api, instance, system));
    if (!s->make(binding, why)) return nullptr;
    return s;
}

bool OpenXrSession::make(const GraphicsBinding& binding, std::string& why) {
    XrGraphicsRequirementsOpenGLKHR req =
        xrStruct<XrGraphicsRequirementsOpenGLKHR>(XR_TYPE_GRAPHICS_REQUIREMENTS_OPENGL_KHR);
    auto requirements =
        reinterpret_cast<PFN_xrGetOpenGLGraphicsRequirementsKHR>(api_.xrGetOpenGLGraphicsRequirementsKHR);
    if (XrResult r = requirements(instance_, system_, &req); XR_FAILED(r)) {
        why = "the runtime gives no OpenGL requirements (" + openXrResultName(r) + ")";
        return false;
    }
    const XrVersion have = XR_MAKE_VERSION(binding.glMajor, binding.glMinor, 0);
    if (have < req.minApiVersionSupported) {
        why = "the runtime needs OpenGL " + std::to_string(XR_VERSION_MAJOR(req.minApiVersionSupported)) +
              "." + std::to_string(XR_VERSION_MINOR(req.minApiVersionSupported)) + ", the context has " +
              std::to_string(binding.glMajor) + "." + std::to_string(binding.glMinor);
        return false;
    }
    const OpenXrBindingChain chain(binding);
    XrSessionCreateInfo info = xrStruct<XrSessionCreateInfo>(XR_TYPE_SESSION_CREATE_INFO);
    info.systemId = system_;
    info.next = chain.next();
    if (XrResult r = api_.xrCreateSession(instance_, &info, &session_); XR_FAILED(r)) {
        session_ = XR_NULL_HANDLE;
        why = std::string("the runtime takes no ") +
              (binding.kind == GraphicsBinding::Kind::Glx ? "GLX" : "EGL") + " context (" +
              openXrResultName(r) + ")";
        return false;
    }
    // The stage where the runtime has one (the floor at y 0), else the local space.
    uint32_t count = 0;
    api_.xrEnumerateReferenceSpaces(session_, 0, &count, nullptr);
    std::vector<XrReferenceSpaceType> types(count);
    if (count) api_.xrEnumerateReferenceSpaces(session_, count, &count, types.data());
    XrReferenceSpaceCreateInfo space =
        xrStruct<XrReferenceSpaceCreateInfo>(XR_TYPE_REFERENCE_SPACE_CREATE_INFO);
    space.poseInReferenceSpace.orientation.w = 1.0f;
    space.referenceSpaceType = XR_REFERENCE_SPACE_TYPE_LOCAL;
    for (XrReferenceSpaceType t : types)
        if (t == XR_REFERENCE_SPACE_TYPE_STAGE) space.referenceSpaceType = t;
    if (XrResult r = api_.xrCreateReferenceSpace(session_, &space, &space_); XR_FAILED(r)) {
        why = "no reference space (" + openXrResultName(r) + ")";
        return false;
    }
    space.referenceSpaceType = XR_REFERENCE_SPACE_TYPE_VIEW;
    if (XrResult r = api_.xrCreateReferenceSpace(session_, &space, &head_); XR_FAILED(r)) {
        why = "no view space (" + openXrResultName(r) + ")";
        return false;
    }
    return makeActions(why);
}

bool OpenXrSession::makeActions(std::string& why) {
    XrActionSetCreateInfo set = xrStruct<XrActionSetCreateInfo>(XR_TYPE_ACTION_SET_CREATE_INFO);
    std::strcpy(set.actionSetName, "stillroom");
    std::strcpy(set.localizedActionSetName, "Stillroom");
    if (XrResult r = api_.xrCreateActionSet(instance_, &set, &actionSet_); XR_FAILED(r)) {
        why = "no action set (" + openXrResultName(r) + ")";
        return false;
    }
    api_.xrStringToPath(instance_, "/user/hand/left", &handPaths_[0]);
    api_.xrStringToPath(instance_, "/user/hand/right", &handPaths_[1]);
    XrActionCreateInfo action = xrStruct<XrActionCreateInfo>(XR_TYPE_ACTION_CREATE_INFO);
    std::strcpy(action.actionName, "grip_pose");
    std::strcpy(action.localizedActionName, "Hand pose");
    action.actionType = XR_ACTION_TYPE_POSE_INPUT;
    action.countSubactionPaths = 2;
    action.subactionPaths = handPaths_;
    if (XrResult r = api_.xrCreateAction(actionSet_, &action, &grip_); XR_FAILED(r)) {
        why = "no grip pose action (" + openXrResultName(r) + ")";
        return false;
    }
    XrPath grips[2] = {XR_NULL_PATH, XR_NULL_PATH};
    api_.xrStringToPath(instance_, "/user/hand/left/input/grip/pose", &grips[0]);
    api_.xrStringToPath(instance_, "/user/hand/right/input/grip/pose", &grips[1]);
    const XrActionSuggestedBinding bindings[2] = {{grip_, grips[0]}, {grip_, grips[1]}};
    for (const char* profile : kProfiles) {
        XrInteractionProfileSuggestedBinding suggested =
            xrStruct<XrInteractionProfileSuggestedBinding>(XR_TYPE_INTERACTION_PROFILE_SUGGESTED_BINDING);
        if (XR_FAILED(api_.xrStringToPath(instance_, profile, &suggested.interactionProfile))) continue;
        suggested.countSuggestedBindings = 2;
        suggested.suggestedBindings = bindings;
        // A runtime that does not know a profile refuses it; the others still count.
        api_.xrSuggestInteractionProfileBindings(instance_, &suggested);
    }
    for (int hand = 0; hand < 2; ++hand) {
        XrActionSpaceCreateInfo space = xrStruct<XrActionSpaceCreateInfo>(XR_TYPE_ACTION_SPACE_CREATE_INFO);
        space.action = grip_;
        space.subactionPath = handPaths_[hand];
        space.poseInActionSpace.orientation.w = 1.0f;
        if (XrResult r = api_.xrCreateActionSpace(session_, &space, &hands_[hand]); XR_FAILED(r)) {
            why = "no hand space (" + openXrResultName(r) + ")";
            return false;
        }
    }
    XrSessionActionSetsAttachInfo attach =
        xrStruct<XrSessionActionSetsAttachInfo>(XR_TYPE_SESSION_ACTION_SETS_ATTACH_INFO);
    attach.countActionSets = 1;
    attach.actionSets = &actionSet_;
    if (XrResult r = api_.xrAttachSessionActionSets(session_, &attach); XR_FAILED(r)) {
        why = "the action set does not attach (" + openXrResultName(r) + ")";
        return false;
    }
    return true;
}

OpenXrSession::~OpenXrSession() {
    if (onEnd_) std::exchange(onEnd_, nullptr)();
    if (session_ && running_ && !lost_) {
        // Ending a running session asks the runtime first; a session destroyed while running is let go.
        if (frameOpen_) endFrame();
    }
    for (XrSpace s : hands_)
        if (s) api_.xrDestroySpace(s);
    if (head_) api_.xrDestroySpace(head_);
    if (space_) api_.xrDestroySpace(space_);
    if (actionSet_) api_.xrDestroyActionSet(actionSet_);
    if (session_) api_.xrDestroySession(session_);
}

bool OpenXrSession::lostBy(XrResult r) {
    if (r == XR_ERROR_SESSION_LOST || r == XR_ERROR_INSTANCE_LOST) lost_ = true;
    return lost_;
}

OpenXrSession::Outcome OpenXrSession::pollEvents() {
    XrEventDataBuffer event = xrStruct<XrEventDataBuffer>(XR_TYPE_EVENT_DATA_BUFFER);
    while (api_.xrPollEvent(instance_, &event) == XR_SUCCESS) {
        if (event.type == XR_TYPE_EVENT_DATA_INSTANCE_LOSS_PENDING) lost_ = true;
        if (event.type == XR_TYPE_EVENT_DATA_SESSION_STATE_CHANGED) {
            const auto& changed = reinterpret_cast<const XrEventDataSessionStateChanged&>(event);
            state_ = changed.state;
            switch (state_) {
                case XR_SESSION_STATE_READY: {
                    XrSessionBeginInfo begin = xrStruct<XrSessionBeginInfo>(XR_TYPE_SESSION_BEGIN_INFO);
                    begin.primaryViewConfigurationType = XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO;
                    XrResult r = api_.xrBeginSession(session_, &begin);
                    running_ = XR_SUCCEEDED(r);
                    lostBy(r);
                    break;
                }
                case XR_SESSION_STATE_STOPPING:
                    frameOpen_ = false;
                    lostBy(api_.xrEndSession(session_));
                    running_ = false;
                    break;
                case XR_SESSION_STATE_LOSS_PENDING:
                    lost_ = true;
                    break;
                case XR_SESSION_STATE_EXITING:
                    return lost_ ? Outcome::Lost : Outcome::Exiting;
                default:
                    break;
            }
        }
        if (lost_) return Outcome::Lost;
        event = xrStruct<XrEventDataBuffer>(XR_TYPE_EVENT_DATA_BUFFER);
    }
    return lost_ ? Outcome::Lost : Outcome::Running;
}

OpenXrSession::Outcome OpenXrSession::update() {
    // A frame the render phase did not end (no render phase ran) is ended empty first.
    if (frameOpen_) endFrame();
    const Outcome outcome = pollEvents();
    if (outcome != Outcome::Running || !running_) return outcome;
    beginFrame();
    if (lost_) return Outcome::Lost;
    if (frameOpen_) track();
    return lost_ ? Outcome::Lost : Outcome::Running;
}

void OpenXrSession::beginFrame() {
    frameState_ = xrStruct<XrFrameState>(XR_TYPE_FRAME_STATE);
    XrFrameWaitInfo wait = xrStruct<XrFrameWaitInfo>(XR_TYPE_FRAME_WAIT_INFO);
    if (XrResult r = api_.xrWaitFrame(session_, &wait, &frameState_); XR_FAILED(r)) {
        lostBy(r);
        return;
    }
    XrFrameBeginInfo begin = xrStruct<XrFrameBeginInfo>(XR_TYPE_FRAME_BEGIN_INFO);
    if (XrResult r = api_.xrBeginFrame(session_, &begin); XR_FAILED(r)) {
        lostBy(r);
        return;
    }
    frameOpen_ = true;
    submitted_ = false;
}

void OpenXrSession::track() {
    const XrTime time = frameState_.predictedDisplayTime;
    XrSpaceLocation head = xrStruct<XrSpaceLocation>(XR_TYPE_SPACE_LOCATION);
    if (lostBy(api_.xrLocateSpace(head_, space_, time, &head))) return;
    if ((head.locationFlags & kPoseValid) == kPoseValid) place(nullptr, head);

    // The grips only while the session has the input focus.
    const XrActiveActionSet active{actionSet_, XR_NULL_PATH};
    XrActionsSyncInfo sync = xrStruct<XrActionsSyncInfo>(XR_TYPE_ACTIONS_SYNC_INFO);
    sync.countActiveActionSets = 1;
    sync.activeActionSets = &active;
    XrResult synced = api_.xrSyncActions(session_, &sync);
    if (lostBy(synced)) return;
    if (synced == XR_SUCCESS)
        for (int hand = 0; hand < 2; ++hand) {
            XrActionStateGetInfo get = xrStruct<XrActionStateGetInfo>(XR_TYPE_ACTION_STATE_GET_INFO);
            get.action = grip_;
            get.subactionPath = handPaths_[hand];
            XrActionStatePose pose = xrStruct<XrActionStatePose>(XR_TYPE_ACTION_STATE_POSE);
            if (XR_FAILED(api_.xrGetActionStatePose(session_, &get, &pose)) || !pose.isActive) continue;
            XrSpaceLocation grip = xrStruct<XrSpaceLocation>(XR_TYPE_SPACE_LOCATION);
            if (XR_SUCCEEDED(api_.xrLocateSpace(hands_[hand], space_, time, &grip)) &&
                (grip.locationFlags & kPoseValid) == kPoseValid)
                place(kHandObjects[hand], grip);
        }

    // The eyes, and their place relative to the head for the stereo camera.
    XrViewLocateInfo locate = xrStruct<XrViewLocateInfo>(XR_TYPE_VIEW_LOCATE_INFO);
    locate.viewConfigurationType = XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO;
    locate.displayTime = time;
    locate.space = space_;
    XrViewState state = xrStruct<XrViewState>(XR_TYPE_VIEW_STATE);
    uint32_t count = 0;
    for (auto& v : views_)
        v = xrStruct<XrView>(XR_TYPE_VIEW);
    XrResult r = api_.xrLocateViews(session_, &locate, &state, 2, &count, views_.data());
    if (lostBy(r)) return;
    viewsValid_ = XR_SUCCEEDED(r) && count == 2 &&
                  (state.viewStateFlags & XR_VIEW_STATE_ORIENTATION_VALID_BIT) != 0 &&
                  (head.locationFlags & kPoseValid) == kPoseValid;
    if (!viewsValid_) return;
    const Vec3 headAt = toEngine(head.pose.position);
    const Quat headInverse = glm::inverse(toEngine(head.pose.orientation));
    for (int eye = 0; eye < 2; ++eye) {
        eyePosition_[eye] = headInverse * (toEngine(views_[eye].pose.position) - headAt);
        eyeRotation_[eye] = headInverse * toEngine(views_[eye].pose.orientation);
    }
}

void OpenXrSession::place(const char* object, const XrSpaceLocation& location) {
    Scene* scene = world_.scenes().activeScene();
    Camera* camera = Camera::main(world_);
    if (!scene || !camera) return;
    // The tracking space sits where the camera's parent is (the scene's origin without one).
    const Transform* origin = camera->transform().parent();
    Vec3 at = toEngine(location.pose.position);
    Quat turn = toEngine(location.pose.orientation);
    if (!object) {
        camera->transform().setLocalPosition(at);
        camera->transform().setLocalRotation(turn);
        return;
    }
    SceneObject* hand = scene->find(object);
    if (!hand) return;
    if (origin) {
        at = origin->position() + origin->rotation() * at;
        turn = origin->rotation() * turn;
    }
    hand->transform().setPositionAndRotation(at, turn);
}

bool OpenXrSession::eyeViews(const Camera& camera, std::array<EyeView, 2>& eyes) {
    if (!frameOpen_ || !viewsValid_ || &camera != Camera::main(world_)) return false;
    for (int eye = 0; eye < 2; ++eye) {
        const XrFovf& f = views_[eye].fov;
        EyeView& e = eyes[eye];
        e.position = eyePosition_[eye];
        e.rotation = eyeRotation_[eye];
        e.tanLeft = std::tan(-f.angleLeft);
        e.tanRight = std::tan(f.angleRight);
        e.tanUp = std::tan(f.angleUp);
        e.tanDown = std::tan(-f.angleDown);
    }
    return true;
}

void OpenXrSession::submit(const std::array<XrCompositionLayerProjectionView, 2>& views) {
    if (!frameOpen_) return;
    layerViews_ = views;
    submitted_ = true;
}

void OpenXrSession::endFrame() {
    if (!frameOpen_) return;
    frameOpen_ = false;
    XrCompositionLayerProjection layer =
        xrStruct<XrCompositionLayerProjection>(XR_TYPE_COMPOSITION_LAYER_PROJECTION);
    layer.space = space_;
    layer.viewCount = 2;
    layer.views = layerViews_.data();
    const XrCompositionLayerBaseHeader* layers[1] = {reinterpret_cast<XrCompositionLayerBaseHeader*>(&layer)};
    XrFrameEndInfo end = xrStruct<XrFrameEndInfo>(XR_TYPE_FRAME_END_INFO);
    end.displayTime = frameState_.predictedDisplayTime;
    end.environmentBlendMode = XR_ENVIRONMENT_BLEND_MODE_OPAQUE;
    const bool withLayer = submitted_ && frameState_.shouldRender == XR_TRUE;
    end.layerCount = withLayer ? 1 : 0;
    end.layers = withLayer ? layers : nullptr;
    submitted_ = false;
    lostBy(api_.xrEndFrame(session_, &end));
}
