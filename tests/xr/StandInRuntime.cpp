// A stand-in OpenXR runtime for the tests: what the system's OpenXR loader finds through a runtime
// manifest, with one scripted head-mounted display. It checks the order of the calls the way the OpenXR
// rules ask and answers with their error codes, creates its swapchain images as OpenGL textures in the
// application's current context, and keeps the submitted eye images for the tests (StandInRuntime.h).

#include "tests/xr/StandInRuntime.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <epoxy/glx.h>

#define XR_NO_PROTOTYPES
#define XR_USE_GRAPHICS_API_OPENGL
#define XR_USE_PLATFORM_XLIB
#define XR_USE_PLATFORM_EGL
#include <openxr/openxr.h>
#include <openxr/openxr_platform.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace {

// An OpenXR structure with its type set and every other member zero.
template <class T>
T xrStruct(XrStructureType type) {
    T t{};
    t.type = type;
    return t;
}

// The loader's side of the negotiation, as the OpenXR loader interface lays it out.
enum LoaderStruct { kLoaderInfo = 1, kRuntimeRequest = 3 };
struct NegotiateLoaderInfo {
    int structType;
    uint32_t structVersion;
    size_t structSize;
    uint32_t minInterfaceVersion;
    uint32_t maxInterfaceVersion;
    XrVersion minApiVersion;
    XrVersion maxApiVersion;
};
struct NegotiateRuntimeRequest {
    int structType;
    uint32_t structVersion;
    size_t structSize;
    uint32_t runtimeInterfaceVersion;
    XrVersion runtimeApiVersion;
    PFN_xrGetInstanceProcAddr getInstanceProcAddr;
};

constexpr XrSystemId kSystem = 1;
constexpr XrTime kEpoch = 1000000000LL;  // the first frame's display time
constexpr const char* kProfile = "/interaction_profiles/khr/simple_controller";

struct Pose {
    glm::vec3 p{0.0f};
    glm::quat q{1.0f, 0.0f, 0.0f, 0.0f};
};
Pose compose(const Pose& a, const Pose& b) {
    return {a.p + a.q * b.p, a.q * b.q};
}
Pose inverse(const Pose& a) {
    const glm::quat qi = glm::conjugate(a.q);
    return {qi * -a.p, qi};
}
Pose fromXr(const XrPosef& x) {
    return {{x.position.x, x.position.y, x.position.z},
            glm::normalize(glm::quat(x.orientation.w, x.orientation.x, x.orientation.y, x.orientation.z))};
}
XrPosef toXr(const Pose& p) {
    return {{p.q.x, p.q.y, p.q.z, p.q.w}, {p.p.x, p.p.y, p.p.z}};
}

struct Key {
    double t;
    Pose pose;
};

struct Instance {
    bool gl = false, egl = false;  // extensions enabled
    bool requirementsAsked = false;
};
struct Session;
struct Space {
    Session* session;
    XrReferenceSpaceType type;  // for reference spaces
    uint64_t action = 0;        // an action space's action, else 0
    XrPath subaction = XR_NULL_PATH;
    Pose offset;
};
struct Swapchain {
    Session* session;
    int width, height;
    std::vector<GLuint> images;
    uint32_t next = 0;
    std::deque<uint32_t> acquired;
    bool waited = false;
    int released = -1;  // the image last released
};
struct Action {
    std::string name;
    XrActionType type;
    std::vector<XrPath> subactions;
};
struct ActionSet {
    std::vector<std::unique_ptr<Action>> actions;
    bool attached = false;
};
struct Session {
    XrSessionState state = XR_SESSION_STATE_UNKNOWN;
    bool running = false;
    bool exitRequested = false;
    bool lost = false;
    bool frameWaited = false, frameBegun = false;
    XrTime lastPredicted = 0;
    bool actionsAttached = false;
};
struct Frame {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    XrPosef pose{};
    XrFovf fov{};
};

struct Runtime {
    std::unique_ptr<Instance> instance;
    std::unique_ptr<Session> session;
    std::vector<std::unique_ptr<Space>> spaces;
    std::vector<std::unique_ptr<Swapchain>> swapchains;
    std::vector<std::unique_ptr<ActionSet>> actionSets;
    std::vector<std::string> paths{""};  // XrPath n is paths[n]
    // The bindings the application suggested for our profile: action and path.
    std::vector<std::pair<Action*, XrPath>> bindings;
    std::deque<XrEventDataSessionStateChanged> events;
    std::vector<Key> script[3];
    long long frameIndex = 0;
    int waited = 0, submitted = 0, binding = 0;
    Frame frames[2];
    std::string lastError;
};
Runtime rt;

XrResult fail(const char* call, XrResult r) {
    const char* name = "XR_ERROR";
    switch (r) {
        case XR_ERROR_VALIDATION_FAILURE:
            name = "XR_ERROR_VALIDATION_FAILURE";
            break;
        case XR_ERROR_CALL_ORDER_INVALID:
            name = "XR_ERROR_CALL_ORDER_INVALID";
            break;
        case XR_ERROR_HANDLE_INVALID:
            name = "XR_ERROR_HANDLE_INVALID";
            break;
        case XR_ERROR_SESSION_NOT_READY:
            name = "XR_ERROR_SESSION_NOT_READY";
            break;
        case XR_ERROR_SESSION_NOT_RUNNING:
            name = "XR_ERROR_SESSION_NOT_RUNNING";
            break;
        case XR_ERROR_SESSION_NOT_STOPPING:
            name = "XR_ERROR_SESSION_NOT_STOPPING";
            break;
        case XR_ERROR_SESSION_LOST:
            name = "XR_ERROR_SESSION_LOST";
            break;
        case XR_ERROR_GRAPHICS_DEVICE_INVALID:
            name = "XR_ERROR_GRAPHICS_DEVICE_INVALID";
            break;
        case XR_ERROR_GRAPHICS_REQUIREMENTS_CALL_MISSING:
            name = "XR_ERROR_GRAPHICS_REQUIREMENTS_CALL_MISSING";
            break;
        case XR_ERROR_TIME_INVALID:
            name = "XR_ERROR_TIME_INVALID";
            break;
        case XR_ERROR_LAYER_INVALID:
            name = "XR_ERROR_LAYER_INVALID";
            break;
        case XR_ERROR_SWAPCHAIN_RECT_INVALID:
            name = "XR_ERROR_SWAPCHAIN_RECT_INVALID";
            break;
        case XR_ERROR_ACTIONSETS_ALREADY_ATTACHED:
            name = "XR_ERROR_ACTIONSETS_ALREADY_ATTACHED";
            break;
        case XR_ERROR_PATH_UNSUPPORTED:
            name = "XR_ERROR_PATH_UNSUPPORTED";
            break;
        case XR_ERROR_EXTENSION_NOT_PRESENT:
            name = "XR_ERROR_EXTENSION_NOT_PRESENT";
            break;
        case XR_ERROR_FORM_FACTOR_UNSUPPORTED:
            name = "XR_ERROR_FORM_FACTOR_UNSUPPORTED";
            break;
        default:
            break;
    }
    rt.lastError = std::string(call) + ": " + name;
    return r;
}

bool isInstance(XrInstance i) {
    return rt.instance && reinterpret_cast<Instance*>(i) == rt.instance.get();
}
bool isSession(XrSession s) {
    return rt.session && reinterpret_cast<Session*>(s) == rt.session.get();
}
template <class T>
T* find(std::vector<std::unique_ptr<T>>& list, const void* handle) {
    for (auto& p : list)
        if (p.get() == handle) return p.get();
    return nullptr;
}

void setState(XrSessionState state) {
    Session& s = *rt.session;
    s.state = state;
    XrEventDataSessionStateChanged e =
        xrStruct<XrEventDataSessionStateChanged>(XR_TYPE_EVENT_DATA_SESSION_STATE_CHANGED);
    e.session = reinterpret_cast<XrSession>(&s);
    e.state = state;
    e.time = kEpoch + rt.frameIndex * STANDIN_FRAME_PERIOD;
    rt.events.push_back(e);
}

template <class T>
XrResult fill(uint32_t capacity, uint32_t* count, T* out, const std::vector<T>& items) {
    if (!count) return XR_ERROR_VALIDATION_FAILURE;
    *count = static_cast<uint32_t>(items.size());
    if (capacity == 0) return XR_SUCCESS;
    if (capacity < items.size()) return XR_ERROR_SIZE_INSUFFICIENT;
    std::copy(items.begin(), items.end(), out);
    return XR_SUCCESS;
}

Pose restPose(int device) {
    Pose p;
    if (device == STANDIN_HEAD) p.p = {0.0f, 1.6f, 0.0f};
    if (device == STANDIN_LEFT_HAND) p.p = {-0.2f, 1.2f, -0.3f};
    if (device == STANDIN_RIGHT_HAND) p.p = {0.2f, 1.2f, -0.3f};
    return p;
}

Pose scripted(int device, XrTime time) {
    const auto& keys = rt.script[device];
    if (keys.empty()) return restPose(device);
    const double t = static_cast<double>(time - kEpoch) * 1e-9;
    if (t <= keys.front().t) return keys.front().pose;
    if (t >= keys.back().t) return keys.back().pose;
    size_t i = 0;
    while (keys[i + 1].t < t)
        ++i;
    const Key& a = keys[i];
    const Key& b = keys[i + 1];
    const float f = static_cast<float>((t - a.t) / (b.t - a.t));
    return {glm::mix(a.pose.p, b.pose.p, f), glm::slerp(a.pose.q, b.pose.q, f)};
}

const std::string& pathText(XrPath p) {
    static const std::string none;
    return p < rt.paths.size() ? rt.paths[p] : none;
}

// The hand an action space follows when a grip pose of that hand is bound to its action, else -1.
int boundHand(const Action* action, XrPath subaction) {
    for (const auto& [a, path] : rt.bindings) {
        if (a != action) continue;
        const std::string& p = pathText(path);
        for (int hand = 0; hand < 2; ++hand) {
            const std::string user = hand == 0 ? "/user/hand/left" : "/user/hand/right";
            if (p != user + "/input/grip/pose") continue;
            if (subaction == XR_NULL_PATH || pathText(subaction) == user) return hand;
        }
    }
    return -1;
}

// A space's pose in the stage at a time, or false while it is not tracked.
bool locate(const Space& space, XrTime time, Pose& out) {
    Pose base;
    if (space.action) {
        const int hand = boundHand(reinterpret_cast<Action*>(space.action), space.subaction);
        if (hand < 0 || !rt.session->actionsAttached) return false;
        base = scripted(hand == 0 ? STANDIN_LEFT_HAND : STANDIN_RIGHT_HAND, time);
    } else if (space.type == XR_REFERENCE_SPACE_TYPE_VIEW) {
        base = scripted(STANDIN_HEAD, time);
    }
    out = compose(base, space.offset);
    return true;
}

XrFovf eyeFov(int eye) {
    const float outer = glm::radians(STANDIN_FOV_OUTER), inner = glm::radians(STANDIN_FOV_INNER);
    XrFovf f;
    f.angleLeft = eye == 0 ? -outer : -inner;
    f.angleRight = eye == 0 ? inner : outer;
    f.angleUp = glm::radians(STANDIN_FOV_UP);
    f.angleDown = -glm::radians(STANDIN_FOV_DOWN);
    return f;
}

// ---------------------------------------------------------------------------------------------------
// Instance and system

XrResult XRAPI_CALL enumerateExtensions(const char* layer, uint32_t capacity, uint32_t* count,
                                        XrExtensionProperties* out) {
    if (layer) return XR_ERROR_API_LAYER_NOT_PRESENT;
    std::vector<XrExtensionProperties> list(2, xrStruct<XrExtensionProperties>(XR_TYPE_EXTENSION_PROPERTIES));
    std::strcpy(list[0].extensionName, XR_KHR_OPENGL_ENABLE_EXTENSION_NAME);
    list[0].extensionVersion = XR_KHR_opengl_enable_SPEC_VERSION;
    std::strcpy(list[1].extensionName, XR_MNDX_EGL_ENABLE_EXTENSION_NAME);
    list[1].extensionVersion = XR_MNDX_egl_enable_SPEC_VERSION;
    return fill(capacity, count, out, list);
}

XrResult XRAPI_CALL createInstance(const XrInstanceCreateInfo* info, XrInstance* instance) {
    if (!info || !instance || info->type != XR_TYPE_INSTANCE_CREATE_INFO)
        return fail("xrCreateInstance", XR_ERROR_VALIDATION_FAILURE);
    if (rt.instance) return fail("xrCreateInstance", XR_ERROR_LIMIT_REACHED);
    auto made = std::make_unique<Instance>();
    for (uint32_t i = 0; i < info->enabledExtensionCount; ++i) {
        const std::string name = info->enabledExtensionNames[i];
        if (name == XR_KHR_OPENGL_ENABLE_EXTENSION_NAME)
            made->gl = true;
        else if (name == XR_MNDX_EGL_ENABLE_EXTENSION_NAME)
            made->egl = true;
        else
            return fail("xrCreateInstance", XR_ERROR_EXTENSION_NOT_PRESENT);
    }
    rt.instance = std::move(made);
    *instance = reinterpret_cast<XrInstance>(rt.instance.get());
    return XR_SUCCESS;
}

XrResult XRAPI_CALL destroyInstance(XrInstance instance) {
    if (!isInstance(instance)) return fail("xrDestroyInstance", XR_ERROR_HANDLE_INVALID);
    // Children go with their parent.
    rt.spaces.clear();
    rt.swapchains.clear();
    rt.actionSets.clear();
    rt.bindings.clear();
    rt.session.reset();
    rt.events.clear();
    rt.instance.reset();
    return XR_SUCCESS;
}

XrResult XRAPI_CALL getInstanceProperties(XrInstance instance, XrInstanceProperties* props) {
    if (!isInstance(instance)) return XR_ERROR_HANDLE_INVALID;
    props->runtimeVersion = XR_MAKE_VERSION(1, 0, 0);
    std::strcpy(props->runtimeName, "Stillroom stand-in");
    return XR_SUCCESS;
}

XrResult XRAPI_CALL getSystem(XrInstance instance, const XrSystemGetInfo* info, XrSystemId* system) {
    if (!isInstance(instance)) return fail("xrGetSystem", XR_ERROR_HANDLE_INVALID);
    if (!info || info->formFactor != XR_FORM_FACTOR_HEAD_MOUNTED_DISPLAY)
        return fail("xrGetSystem", XR_ERROR_FORM_FACTOR_UNSUPPORTED);
    *system = kSystem;
    return XR_SUCCESS;
}

XrResult XRAPI_CALL getSystemProperties(XrInstance instance, XrSystemId system, XrSystemProperties* props) {
    if (!isInstance(instance) || system != kSystem) return XR_ERROR_HANDLE_INVALID;
    props->systemId = kSystem;
    props->vendorId = 0;
    std::strcpy(props->systemName, "Stand-in headset");
    props->graphicsProperties = {STANDIN_EYE_WIDTH * 4, STANDIN_EYE_HEIGHT * 4, 0};
    props->trackingProperties = {XR_TRUE, XR_TRUE};
    return XR_SUCCESS;
}

XrResult XRAPI_CALL enumerateViewConfigurations(XrInstance instance, XrSystemId system, uint32_t capacity,
                                                uint32_t* count, XrViewConfigurationType* out) {
    if (!isInstance(instance) || system != kSystem) return XR_ERROR_HANDLE_INVALID;
    return fill(capacity, count, out,
                std::vector<XrViewConfigurationType>{XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO});
}

XrResult XRAPI_CALL enumerateViewConfigurationViews(XrInstance instance, XrSystemId system,
                                                    XrViewConfigurationType type, uint32_t capacity,
                                                    uint32_t* count, XrViewConfigurationView* out) {
    if (!isInstance(instance) || system != kSystem) return XR_ERROR_HANDLE_INVALID;
    if (type != XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO)
        return XR_ERROR_VIEW_CONFIGURATION_TYPE_UNSUPPORTED;
    XrViewConfigurationView v = xrStruct<XrViewConfigurationView>(XR_TYPE_VIEW_CONFIGURATION_VIEW);
    v.recommendedImageRectWidth = STANDIN_EYE_WIDTH;
    v.recommendedImageRectHeight = STANDIN_EYE_HEIGHT;
    v.maxImageRectWidth = STANDIN_EYE_WIDTH * 4;
    v.maxImageRectHeight = STANDIN_EYE_HEIGHT * 4;
    v.recommendedSwapchainSampleCount = v.maxSwapchainSampleCount = 1;
    return fill(capacity, count, out, std::vector<XrViewConfigurationView>{v, v});
}

XrResult XRAPI_CALL enumerateBlendModes(XrInstance instance, XrSystemId system, XrViewConfigurationType,
                                        uint32_t capacity, uint32_t* count, XrEnvironmentBlendMode* out) {
    if (!isInstance(instance) || system != kSystem) return XR_ERROR_HANDLE_INVALID;
    return fill(capacity, count, out, std::vector<XrEnvironmentBlendMode>{XR_ENVIRONMENT_BLEND_MODE_OPAQUE});
}

XrResult XRAPI_CALL getGlRequirements(XrInstance instance, XrSystemId system,
                                      XrGraphicsRequirementsOpenGLKHR* req) {
    if (!isInstance(instance) || system != kSystem) return XR_ERROR_HANDLE_INVALID;
    if (!rt.instance->gl) return fail("xrGetOpenGLGraphicsRequirementsKHR", XR_ERROR_FUNCTION_UNSUPPORTED);
    req->minApiVersionSupported = XR_MAKE_VERSION(4, 3, 0);
    req->maxApiVersionSupported = XR_MAKE_VERSION(4, 6, 0);
    rt.instance->requirementsAsked = true;
    return XR_SUCCESS;
}

XrResult XRAPI_CALL stringToPath(XrInstance instance, const char* text, XrPath* path) {
    if (!isInstance(instance)) return XR_ERROR_HANDLE_INVALID;
    if (!text || text[0] != '/') return fail("xrStringToPath", XR_ERROR_PATH_FORMAT_INVALID);
    for (size_t i = 1; i < rt.paths.size(); ++i)
        if (rt.paths[i] == text) {
            *path = i;
            return XR_SUCCESS;
        }
    rt.paths.emplace_back(text);
    *path = rt.paths.size() - 1;
    return XR_SUCCESS;
}

XrResult XRAPI_CALL pathToString(XrInstance instance, XrPath path, uint32_t capacity, uint32_t* count,
                                 char* out) {
    if (!isInstance(instance)) return XR_ERROR_HANDLE_INVALID;
    if (path == XR_NULL_PATH || path >= rt.paths.size()) return XR_ERROR_PATH_INVALID;
    const std::string& s = rt.paths[path];
    std::vector<char> chars(s.begin(), s.end());
    chars.push_back('\0');
    return fill(capacity, count, out, chars);
}

XrResult XRAPI_CALL pollEvent(XrInstance instance, XrEventDataBuffer* buffer) {
    if (!isInstance(instance)) return XR_ERROR_HANDLE_INVALID;
    if (rt.events.empty()) return XR_EVENT_UNAVAILABLE;
    std::memcpy(static_cast<void*>(buffer), &rt.events.front(), sizeof(XrEventDataSessionStateChanged));
    rt.events.pop_front();
    return XR_SUCCESS;
}

XrResult XRAPI_CALL resultToString(XrInstance, XrResult value, char buffer[XR_MAX_RESULT_STRING_SIZE]) {
    std::snprintf(buffer, XR_MAX_RESULT_STRING_SIZE, "XR_RESULT_%d", static_cast<int>(value));
    return XR_SUCCESS;
}

XrResult XRAPI_CALL structureTypeToString(XrInstance, XrStructureType value,
                                          char buffer[XR_MAX_STRUCTURE_NAME_SIZE]) {
    std::snprintf(buffer, XR_MAX_STRUCTURE_NAME_SIZE, "XR_TYPE_%d", static_cast<int>(value));
    return XR_SUCCESS;
}

// ---------------------------------------------------------------------------------------------------
// Session

XrResult XRAPI_CALL createSession(XrInstance instance, const XrSessionCreateInfo* info, XrSession* session) {
    if (!isInstance(instance)) return fail("xrCreateSession", XR_ERROR_HANDLE_INVALID);
    if (!info || info->systemId != kSystem) return fail("xrCreateSession", XR_ERROR_SYSTEM_INVALID);
    if (rt.session) return fail("xrCreateSession", XR_ERROR_LIMIT_REACHED);
    if (!rt.instance->requirementsAsked)
        return fail("xrCreateSession", XR_ERROR_GRAPHICS_REQUIREMENTS_CALL_MISSING);
    // The binding must name the context current on this thread, which the swapchain images are made in.
    int binding = 0;
    for (auto* next = static_cast<const XrBaseInStructure*>(info->next); next; next = next->next) {
        if (next->type == XR_TYPE_GRAPHICS_BINDING_OPENGL_XLIB_KHR && rt.instance->gl) {
            auto* b = reinterpret_cast<const XrGraphicsBindingOpenGLXlibKHR*>(next);
            if (b->xDisplay && b->glxContext && b->glxContext == glXGetCurrentContext()) binding = 1;
        } else if (next->type == XR_TYPE_GRAPHICS_BINDING_EGL_MNDX && rt.instance->egl) {
            auto* b = reinterpret_cast<const XrGraphicsBindingEGLMNDX*>(next);
            if (b->getProcAddress && b->display && b->context && b->context == eglGetCurrentContext())
                binding = 2;
        }
    }
    if (!binding) return fail("xrCreateSession", XR_ERROR_GRAPHICS_DEVICE_INVALID);
    rt.binding = binding;
    rt.session = std::make_unique<Session>();
    *session = reinterpret_cast<XrSession>(rt.session.get());
    setState(XR_SESSION_STATE_IDLE);
    setState(XR_SESSION_STATE_READY);
    return XR_SUCCESS;
}

XrResult XRAPI_CALL destroySession(XrSession session) {
    if (!isSession(session)) return fail("xrDestroySession", XR_ERROR_HANDLE_INVALID);
    for (auto& sc : rt.swapchains)
        if (!sc->images.empty()) glDeleteTextures(static_cast<GLsizei>(sc->images.size()), sc->images.data());
    rt.swapchains.clear();
    rt.spaces.clear();
    rt.session.reset();
    rt.events.clear();
    return XR_SUCCESS;
}

XrResult XRAPI_CALL beginSession(XrSession session, const XrSessionBeginInfo* info) {
    if (!isSession(session)) return fail("xrBeginSession", XR_ERROR_HANDLE_INVALID);
    Session& s = *rt.session;
    if (s.lost) return fail("xrBeginSession", XR_ERROR_SESSION_LOST);
    if (s.running) return fail("xrBeginSession", XR_ERROR_SESSION_RUNNING);
    if (s.state != XR_SESSION_STATE_READY) return fail("xrBeginSession", XR_ERROR_SESSION_NOT_READY);
    if (!info || info->primaryViewConfigurationType != XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO)
        return fail("xrBeginSession", XR_ERROR_VIEW_CONFIGURATION_TYPE_UNSUPPORTED);
    s.running = true;
    setState(XR_SESSION_STATE_SYNCHRONIZED);
    setState(XR_SESSION_STATE_VISIBLE);
    setState(XR_SESSION_STATE_FOCUSED);
    return XR_SUCCESS;
}

XrResult XRAPI_CALL endSession(XrSession session) {
    if (!isSession(session)) return fail("xrEndSession", XR_ERROR_HANDLE_INVALID);
    Session& s = *rt.session;
    if (s.lost) return fail("xrEndSession", XR_ERROR_SESSION_LOST);
    if (!s.running) return fail("xrEndSession", XR_ERROR_SESSION_NOT_RUNNING);
    if (s.state != XR_SESSION_STATE_STOPPING) return fail("xrEndSession", XR_ERROR_SESSION_NOT_STOPPING);
    s.running = false;
    s.frameWaited = s.frameBegun = false;
    setState(XR_SESSION_STATE_IDLE);
    if (s.exitRequested) setState(XR_SESSION_STATE_EXITING);
    return XR_SUCCESS;
}

void stopRunning() {
    Session& s = *rt.session;
    s.exitRequested = true;
    if (s.state == XR_SESSION_STATE_FOCUSED) setState(XR_SESSION_STATE_VISIBLE);
    if (s.state == XR_SESSION_STATE_VISIBLE) setState(XR_SESSION_STATE_SYNCHRONIZED);
    setState(XR_SESSION_STATE_STOPPING);
}

XrResult XRAPI_CALL requestExitSession(XrSession session) {
    if (!isSession(session)) return fail("xrRequestExitSession", XR_ERROR_HANDLE_INVALID);
    if (!rt.session->running) return fail("xrRequestExitSession", XR_ERROR_SESSION_NOT_RUNNING);
    stopRunning();
    return XR_SUCCESS;
}

XrResult XRAPI_CALL enumerateReferenceSpaces(XrSession session, uint32_t capacity, uint32_t* count,
                                             XrReferenceSpaceType* out) {
    if (!isSession(session)) return XR_ERROR_HANDLE_INVALID;
    return fill(capacity, count, out,
                std::vector<XrReferenceSpaceType>{XR_REFERENCE_SPACE_TYPE_VIEW, XR_REFERENCE_SPACE_TYPE_LOCAL,
                                                  XR_REFERENCE_SPACE_TYPE_STAGE});
}

XrResult XRAPI_CALL createReferenceSpace(XrSession session, const XrReferenceSpaceCreateInfo* info,
                                         XrSpace* space) {
    if (!isSession(session)) return fail("xrCreateReferenceSpace", XR_ERROR_HANDLE_INVALID);
    if (!info || info->referenceSpaceType < XR_REFERENCE_SPACE_TYPE_VIEW ||
        info->referenceSpaceType > XR_REFERENCE_SPACE_TYPE_STAGE)
        return fail("xrCreateReferenceSpace", XR_ERROR_REFERENCE_SPACE_UNSUPPORTED);
    rt.spaces.push_back(std::make_unique<Space>(Space{rt.session.get(), info->referenceSpaceType, 0,
                                                      XR_NULL_PATH, fromXr(info->poseInReferenceSpace)}));
    *space = reinterpret_cast<XrSpace>(rt.spaces.back().get());
    return XR_SUCCESS;
}

XrResult XRAPI_CALL destroySpace(XrSpace space) {
    auto it = std::find_if(rt.spaces.begin(), rt.spaces.end(),
                           [&](const auto& p) { return reinterpret_cast<XrSpace>(p.get()) == space; });
    if (it == rt.spaces.end()) return fail("xrDestroySpace", XR_ERROR_HANDLE_INVALID);
    rt.spaces.erase(it);
    return XR_SUCCESS;
}

XrResult XRAPI_CALL locateSpace(XrSpace space, XrSpace baseSpace, XrTime time, XrSpaceLocation* location) {
    Space* s = find(rt.spaces, space);
    Space* b = find(rt.spaces, baseSpace);
    if (!s || !b || !location) return fail("xrLocateSpace", XR_ERROR_HANDLE_INVALID);
    if (time <= 0) return fail("xrLocateSpace", XR_ERROR_TIME_INVALID);
    Pose ps, pb;
    if (!locate(*s, time, ps) || !locate(*b, time, pb)) {
        location->locationFlags = 0;
        return XR_SUCCESS;
    }
    location->pose = toXr(compose(inverse(pb), ps));
    location->locationFlags = XR_SPACE_LOCATION_POSITION_VALID_BIT | XR_SPACE_LOCATION_ORIENTATION_VALID_BIT |
                              XR_SPACE_LOCATION_POSITION_TRACKED_BIT |
                              XR_SPACE_LOCATION_ORIENTATION_TRACKED_BIT;
    return XR_SUCCESS;
}

XrResult XRAPI_CALL locateViews(XrSession session, const XrViewLocateInfo* info, XrViewState* state,
                                uint32_t capacity, uint32_t* count, XrView* views) {
    if (!isSession(session)) return fail("xrLocateViews", XR_ERROR_HANDLE_INVALID);
    if (rt.session->lost) return fail("xrLocateViews", XR_ERROR_SESSION_LOST);
    Space* base = info ? find(rt.spaces, info->space) : nullptr;
    if (!base) return fail("xrLocateViews", XR_ERROR_HANDLE_INVALID);
    if (info->viewConfigurationType != XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO)
        return fail("xrLocateViews", XR_ERROR_VIEW_CONFIGURATION_TYPE_UNSUPPORTED);
    if (info->displayTime <= 0) return fail("xrLocateViews", XR_ERROR_TIME_INVALID);
    if (!count) return XR_ERROR_VALIDATION_FAILURE;
    *count = 2;
    if (capacity == 0) return XR_SUCCESS;
    if (capacity < 2) return XR_ERROR_SIZE_INSUFFICIENT;
    Pose pb;
    locate(*base, info->displayTime, pb);
    const Pose head = scripted(STANDIN_HEAD, info->displayTime);
    for (int eye = 0; eye < 2; ++eye) {
        Pose offset;
        offset.p = {eye == 0 ? -STANDIN_IPD * 0.5f : STANDIN_IPD * 0.5f, 0.0f, 0.0f};
        views[eye].pose = toXr(compose(inverse(pb), compose(head, offset)));
        views[eye].fov = eyeFov(eye);
    }
    state->viewStateFlags = XR_VIEW_STATE_POSITION_VALID_BIT | XR_VIEW_STATE_ORIENTATION_VALID_BIT |
                            XR_VIEW_STATE_POSITION_TRACKED_BIT | XR_VIEW_STATE_ORIENTATION_TRACKED_BIT;
    return XR_SUCCESS;
}

// ---------------------------------------------------------------------------------------------------
// Swapchains

XrResult XRAPI_CALL enumerateSwapchainFormats(XrSession session, uint32_t capacity, uint32_t* count,
                                              int64_t* out) {
    if (!isSession(session)) return XR_ERROR_HANDLE_INVALID;
    return fill(capacity, count, out, std::vector<int64_t>{GL_SRGB8_ALPHA8, GL_RGBA8});
}

XrResult XRAPI_CALL createSwapchain(XrSession session, const XrSwapchainCreateInfo* info, XrSwapchain* out) {
    if (!isSession(session)) return fail("xrCreateSwapchain", XR_ERROR_HANDLE_INVALID);
    if (!info || (info->format != GL_SRGB8_ALPHA8 && info->format != GL_RGBA8))
        return fail("xrCreateSwapchain", XR_ERROR_SWAPCHAIN_FORMAT_UNSUPPORTED);
    if (info->width == 0 || info->height == 0 || info->width > STANDIN_EYE_WIDTH * 4 ||
        info->height > STANDIN_EYE_HEIGHT * 4 || info->arraySize != 1 || info->mipCount != 1 ||
        info->faceCount != 1 || info->sampleCount != 1)
        return fail("xrCreateSwapchain", XR_ERROR_VALIDATION_FAILURE);
    auto sc = std::make_unique<Swapchain>();
    sc->session = rt.session.get();
    sc->width = static_cast<int>(info->width);
    sc->height = static_cast<int>(info->height);
    sc->images.resize(3);
    glGenTextures(3, sc->images.data());
    for (GLuint id : sc->images) {
        glBindTexture(GL_TEXTURE_2D, id);
        glTexStorage2D(GL_TEXTURE_2D, 1, static_cast<GLenum>(info->format), sc->width, sc->height);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    rt.swapchains.push_back(std::move(sc));
    *out = reinterpret_cast<XrSwapchain>(rt.swapchains.back().get());
    return XR_SUCCESS;
}

XrResult XRAPI_CALL destroySwapchain(XrSwapchain swapchain) {
    auto it = std::find_if(rt.swapchains.begin(), rt.swapchains.end(), [&](const auto& p) {
        return reinterpret_cast<XrSwapchain>(p.get()) == swapchain;
    });
    if (it == rt.swapchains.end()) return fail("xrDestroySwapchain", XR_ERROR_HANDLE_INVALID);
    glDeleteTextures(static_cast<GLsizei>((*it)->images.size()), (*it)->images.data());
    rt.swapchains.erase(it);
    return XR_SUCCESS;
}

XrResult XRAPI_CALL enumerateSwapchainImages(XrSwapchain swapchain, uint32_t capacity, uint32_t* count,
                                             XrSwapchainImageBaseHeader* images) {
    Swapchain* sc = find(rt.swapchains, swapchain);
    if (!sc || !count) return fail("xrEnumerateSwapchainImages", XR_ERROR_HANDLE_INVALID);
    *count = static_cast<uint32_t>(sc->images.size());
    if (capacity == 0) return XR_SUCCESS;
    if (capacity < sc->images.size()) return XR_ERROR_SIZE_INSUFFICIENT;
    auto* gl = reinterpret_cast<XrSwapchainImageOpenGLKHR*>(images);
    for (size_t i = 0; i < sc->images.size(); ++i) {
        if (gl[i].type != XR_TYPE_SWAPCHAIN_IMAGE_OPENGL_KHR)
            return fail("xrEnumerateSwapchainImages", XR_ERROR_VALIDATION_FAILURE);
        gl[i].image = sc->images[i];
    }
    return XR_SUCCESS;
}

XrResult XRAPI_CALL acquireImage(XrSwapchain swapchain, const XrSwapchainImageAcquireInfo*, uint32_t* index) {
    Swapchain* sc = find(rt.swapchains, swapchain);
    if (!sc) return fail("xrAcquireSwapchainImage", XR_ERROR_HANDLE_INVALID);
    if (sc->acquired.size() == sc->images.size())
        return fail("xrAcquireSwapchainImage", XR_ERROR_CALL_ORDER_INVALID);
    *index = sc->next;
    sc->acquired.push_back(sc->next);
    sc->next = (sc->next + 1) % static_cast<uint32_t>(sc->images.size());
    return XR_SUCCESS;
}

XrResult XRAPI_CALL waitImage(XrSwapchain swapchain, const XrSwapchainImageWaitInfo*) {
    Swapchain* sc = find(rt.swapchains, swapchain);
    if (!sc) return fail("xrWaitSwapchainImage", XR_ERROR_HANDLE_INVALID);
    if (sc->acquired.empty() || sc->waited) return fail("xrWaitSwapchainImage", XR_ERROR_CALL_ORDER_INVALID);
    sc->waited = true;
    return XR_SUCCESS;
}

XrResult XRAPI_CALL releaseImage(XrSwapchain swapchain, const XrSwapchainImageReleaseInfo*) {
    Swapchain* sc = find(rt.swapchains, swapchain);
    if (!sc) return fail("xrReleaseSwapchainImage", XR_ERROR_HANDLE_INVALID);
    if (!sc->waited) return fail("xrReleaseSwapchainImage", XR_ERROR_CALL_ORDER_INVALID);
    sc->released = static_cast<int>(sc->acquired.front());
    sc->acquired.pop_front();
    sc->waited = false;
    return XR_SUCCESS;
}

// ---------------------------------------------------------------------------------------------------
// Frames

XrResult XRAPI_CALL waitFrame(XrSession session, const XrFrameWaitInfo*, XrFrameState* state) {
    if (!isSession(session)) return fail("xrWaitFrame", XR_ERROR_HANDLE_INVALID);
    Session& s = *rt.session;
    if (s.lost) return fail("xrWaitFrame", XR_ERROR_SESSION_LOST);
    if (!s.running) return fail("xrWaitFrame", XR_ERROR_SESSION_NOT_RUNNING);
    // One frame at a time: a wait before the last frame began would block on a real runtime.
    if (s.frameWaited && !s.frameBegun) return fail("xrWaitFrame", XR_ERROR_CALL_ORDER_INVALID);
    s.frameWaited = true;
    s.lastPredicted = kEpoch + rt.frameIndex * STANDIN_FRAME_PERIOD;
    ++rt.frameIndex;
    ++rt.waited;
    state->predictedDisplayTime = s.lastPredicted;
    state->predictedDisplayPeriod = STANDIN_FRAME_PERIOD;
    state->shouldRender = s.state == XR_SESSION_STATE_VISIBLE || s.state == XR_SESSION_STATE_FOCUSED;
    return XR_SUCCESS;
}

XrResult XRAPI_CALL beginFrame(XrSession session, const XrFrameBeginInfo*) {
    if (!isSession(session)) return fail("xrBeginFrame", XR_ERROR_HANDLE_INVALID);
    Session& s = *rt.session;
    if (s.lost) return fail("xrBeginFrame", XR_ERROR_SESSION_LOST);
    if (!s.running) return fail("xrBeginFrame", XR_ERROR_SESSION_NOT_RUNNING);
    if (!s.frameWaited) return fail("xrBeginFrame", XR_ERROR_CALL_ORDER_INVALID);
    const bool discarded = s.frameBegun;
    s.frameWaited = false;
    s.frameBegun = true;
    return discarded ? XR_FRAME_DISCARDED : XR_SUCCESS;
}

bool keepView(int eye, const XrCompositionLayerProjectionView& v) {
    Swapchain* sc = find(rt.swapchains, v.subImage.swapchain);
    if (!sc || sc->released < 0 || v.subImage.imageArrayIndex != 0) return false;
    const XrRect2Di& r = v.subImage.imageRect;
    if (r.offset.x < 0 || r.offset.y < 0 || r.extent.width <= 0 || r.extent.height <= 0 ||
        r.offset.x + r.extent.width > sc->width || r.offset.y + r.extent.height > sc->height)
        return false;
    // The whole image, then the rectangle of it, rows top first.
    std::vector<unsigned char> whole(static_cast<size_t>(sc->width) * static_cast<size_t>(sc->height) * 4);
    glBindTexture(GL_TEXTURE_2D, sc->images[static_cast<size_t>(sc->released)]);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, whole.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    Frame& f = rt.frames[eye];
    f.width = r.extent.width;
    f.height = r.extent.height;
    f.rgba.resize(static_cast<size_t>(f.width) * static_cast<size_t>(f.height) * 4);
    for (int y = 0; y < f.height; ++y) {
        const int src = r.offset.y + f.height - 1 - y;
        std::memcpy(&f.rgba[static_cast<size_t>(y) * static_cast<size_t>(f.width) * 4],
                    &whole[(static_cast<size_t>(src) * static_cast<size_t>(sc->width) +
                            static_cast<size_t>(r.offset.x)) *
                           4],
                    static_cast<size_t>(f.width) * 4);
    }
    f.pose = v.pose;
    f.fov = v.fov;
    return true;
}

XrResult XRAPI_CALL endFrame(XrSession session, const XrFrameEndInfo* info) {
    if (!isSession(session)) return fail("xrEndFrame", XR_ERROR_HANDLE_INVALID);
    Session& s = *rt.session;
    if (s.lost) return fail("xrEndFrame", XR_ERROR_SESSION_LOST);
    if (!s.running) return fail("xrEndFrame", XR_ERROR_SESSION_NOT_RUNNING);
    if (!s.frameBegun) return fail("xrEndFrame", XR_ERROR_CALL_ORDER_INVALID);
    if (!info || info->displayTime != s.lastPredicted) return fail("xrEndFrame", XR_ERROR_TIME_INVALID);
    if (info->environmentBlendMode != XR_ENVIRONMENT_BLEND_MODE_OPAQUE)
        return fail("xrEndFrame", XR_ERROR_ENVIRONMENT_BLEND_MODE_UNSUPPORTED);
    s.frameBegun = false;
    for (uint32_t i = 0; i < info->layerCount; ++i) {
        const XrCompositionLayerBaseHeader* layer = info->layers[i];
        if (!layer || layer->type != XR_TYPE_COMPOSITION_LAYER_PROJECTION)
            return fail("xrEndFrame", XR_ERROR_LAYER_INVALID);
        auto* p = reinterpret_cast<const XrCompositionLayerProjection*>(layer);
        if (p->viewCount != 2 || !find(rt.spaces, p->space))
            return fail("xrEndFrame", XR_ERROR_VALIDATION_FAILURE);
        for (int eye = 0; eye < 2; ++eye)
            if (!keepView(eye, p->views[eye])) return fail("xrEndFrame", XR_ERROR_SWAPCHAIN_RECT_INVALID);
        ++rt.submitted;
    }
    return XR_SUCCESS;
}

// ---------------------------------------------------------------------------------------------------
// Actions

XrResult XRAPI_CALL createActionSet(XrInstance instance, const XrActionSetCreateInfo* info,
                                    XrActionSet* set) {
    if (!isInstance(instance)) return fail("xrCreateActionSet", XR_ERROR_HANDLE_INVALID);
    if (!info || !info->actionSetName[0]) return fail("xrCreateActionSet", XR_ERROR_NAME_INVALID);
    rt.actionSets.push_back(std::make_unique<ActionSet>());
    *set = reinterpret_cast<XrActionSet>(rt.actionSets.back().get());
    return XR_SUCCESS;
}

XrResult XRAPI_CALL destroyActionSet(XrActionSet set) {
    auto it = std::find_if(rt.actionSets.begin(), rt.actionSets.end(),
                           [&](const auto& p) { return reinterpret_cast<XrActionSet>(p.get()) == set; });
    if (it == rt.actionSets.end()) return fail("xrDestroyActionSet", XR_ERROR_HANDLE_INVALID);
    rt.bindings.erase(std::remove_if(rt.bindings.begin(), rt.bindings.end(),
                                     [&](const auto& b) {
                                         for (auto& a : (*it)->actions)
                                             if (a.get() == b.first) return true;
                                         return false;
                                     }),
                      rt.bindings.end());
    rt.actionSets.erase(it);
    return XR_SUCCESS;
}

Action* findAction(XrAction handle) {
    for (auto& set : rt.actionSets)
        for (auto& a : set->actions)
            if (reinterpret_cast<XrAction>(a.get()) == handle) return a.get();
    return nullptr;
}

XrResult XRAPI_CALL createAction(XrActionSet set, const XrActionCreateInfo* info, XrAction* action) {
    ActionSet* s = find(rt.actionSets, set);
    if (!s) return fail("xrCreateAction", XR_ERROR_HANDLE_INVALID);
    if (s->attached) return fail("xrCreateAction", XR_ERROR_ACTIONSETS_ALREADY_ATTACHED);
    if (!info || !info->actionName[0]) return fail("xrCreateAction", XR_ERROR_NAME_INVALID);
    auto a = std::make_unique<Action>();
    a->name = info->actionName;
    a->type = info->actionType;
    a->subactions.assign(info->subactionPaths, info->subactionPaths + info->countSubactionPaths);
    s->actions.push_back(std::move(a));
    *action = reinterpret_cast<XrAction>(s->actions.back().get());
    return XR_SUCCESS;
}

XrResult XRAPI_CALL destroyAction(XrAction) {
    return XR_SUCCESS;  // actions go with their set
}

XrResult XRAPI_CALL suggestBindings(XrInstance instance, const XrInteractionProfileSuggestedBinding* info) {
    if (!isInstance(instance)) return fail("xrSuggestInteractionProfileBindings", XR_ERROR_HANDLE_INVALID);
    if (!info || info->interactionProfile == XR_NULL_PATH || info->interactionProfile >= rt.paths.size())
        return fail("xrSuggestInteractionProfileBindings", XR_ERROR_PATH_INVALID);
    for (uint32_t i = 0; i < info->countSuggestedBindings; ++i)
        if (!findAction(info->suggestedBindings[i].action) ||
            info->suggestedBindings[i].binding >= rt.paths.size())
            return fail("xrSuggestInteractionProfileBindings", XR_ERROR_PATH_INVALID);
    // Profiles other than our own are accepted and unused, as a runtime without such controllers does.
    if (pathText(info->interactionProfile) != kProfile) return XR_SUCCESS;
    rt.bindings.clear();
    for (uint32_t i = 0; i < info->countSuggestedBindings; ++i)
        rt.bindings.emplace_back(findAction(info->suggestedBindings[i].action),
                                 info->suggestedBindings[i].binding);
    return XR_SUCCESS;
}

XrResult XRAPI_CALL attachActionSets(XrSession session, const XrSessionActionSetsAttachInfo* info) {
    if (!isSession(session)) return fail("xrAttachSessionActionSets", XR_ERROR_HANDLE_INVALID);
    if (rt.session->actionsAttached)
        return fail("xrAttachSessionActionSets", XR_ERROR_ACTIONSETS_ALREADY_ATTACHED);
    for (uint32_t i = 0; i < info->countActionSets; ++i) {
        ActionSet* s = find(rt.actionSets, info->actionSets[i]);
        if (!s) return fail("xrAttachSessionActionSets", XR_ERROR_HANDLE_INVALID);
        s->attached = true;
    }
    rt.session->actionsAttached = true;
    return XR_SUCCESS;
}

XrResult XRAPI_CALL syncActions(XrSession session, const XrActionsSyncInfo*) {
    if (!isSession(session)) return fail("xrSyncActions", XR_ERROR_HANDLE_INVALID);
    if (rt.session->lost) return fail("xrSyncActions", XR_ERROR_SESSION_LOST);
    if (!rt.session->actionsAttached) return fail("xrSyncActions", XR_ERROR_ACTIONSET_NOT_ATTACHED);
    return rt.session->state == XR_SESSION_STATE_FOCUSED ? XR_SUCCESS : XR_SESSION_NOT_FOCUSED;
}

XrResult XRAPI_CALL getPoseState(XrSession session, const XrActionStateGetInfo* info,
                                 XrActionStatePose* state) {
    if (!isSession(session)) return fail("xrGetActionStatePose", XR_ERROR_HANDLE_INVALID);
    Action* a = info ? findAction(info->action) : nullptr;
    if (!a || a->type != XR_ACTION_TYPE_POSE_INPUT)
        return fail("xrGetActionStatePose", XR_ERROR_HANDLE_INVALID);
    state->isActive = boundHand(a, info->subactionPath) >= 0 && rt.session->state == XR_SESSION_STATE_FOCUSED;
    return XR_SUCCESS;
}

XrResult XRAPI_CALL createActionSpace(XrSession session, const XrActionSpaceCreateInfo* info,
                                      XrSpace* space) {
    if (!isSession(session)) return fail("xrCreateActionSpace", XR_ERROR_HANDLE_INVALID);
    Action* a = info ? findAction(info->action) : nullptr;
    if (!a || a->type != XR_ACTION_TYPE_POSE_INPUT)
        return fail("xrCreateActionSpace", XR_ERROR_HANDLE_INVALID);
    if (info->subactionPath != XR_NULL_PATH &&
        std::find(a->subactions.begin(), a->subactions.end(), info->subactionPath) == a->subactions.end())
        return fail("xrCreateActionSpace", XR_ERROR_PATH_UNSUPPORTED);
    rt.spaces.push_back(std::make_unique<Space>(Space{rt.session.get(), XR_REFERENCE_SPACE_TYPE_STAGE,
                                                      reinterpret_cast<uint64_t>(a), info->subactionPath,
                                                      fromXr(info->poseInActionSpace)}));
    *space = reinterpret_cast<XrSpace>(rt.spaces.back().get());
    return XR_SUCCESS;
}

// ---------------------------------------------------------------------------------------------------
// Entry points

struct Entry {
    const char* name;
    PFN_xrVoidFunction fn;
    bool needsInstance;
};
#define ENTRY(name, fn, inst) \
    { name, reinterpret_cast<PFN_xrVoidFunction>(fn), inst }
const Entry kEntries[] = {
    ENTRY("xrEnumerateInstanceExtensionProperties", enumerateExtensions, false),
    ENTRY("xrCreateInstance", createInstance, false),
    ENTRY("xrDestroyInstance", destroyInstance, true),
    ENTRY("xrGetInstanceProperties", getInstanceProperties, true),
    ENTRY("xrGetSystem", getSystem, true),
    ENTRY("xrGetSystemProperties", getSystemProperties, true),
    ENTRY("xrEnumerateViewConfigurations", enumerateViewConfigurations, true),
    ENTRY("xrEnumerateViewConfigurationViews", enumerateViewConfigurationViews, true),
    ENTRY("xrEnumerateEnvironmentBlendModes", enumerateBlendModes, true),
    ENTRY("xrGetOpenGLGraphicsRequirementsKHR", getGlRequirements, true),
    ENTRY("xrStringToPath", stringToPath, true),
    ENTRY("xrPathToString", pathToString, true),
    ENTRY("xrPollEvent", pollEvent, true),
    ENTRY("xrResultToString", resultToString, true),
    ENTRY("xrStructureTypeToString", structureTypeToString, true),
    ENTRY("xrCreateSession", createSession, true),
    ENTRY("xrDestroySession", destroySession, true),
    ENTRY("xrBeginSession", beginSession, true),
    ENTRY("xrEndSession", endSession, true),
    ENTRY("xrRequestExitSession", requestExitSession, true),
    ENTRY("xrEnumerateReferenceSpaces", enumerateReferenceSpaces, true),
    ENTRY("xrCreateReferenceSpace", createReferenceSpace, true),
    ENTRY("xrDestroySpace", destroySpace, true),
    ENTRY("xrLocateSpace", locateSpace, true),
    ENTRY("xrLocateViews", locateViews, true),
    ENTRY("xrEnumerateSwapchainFormats", enumerateSwapchainFormats, true),
    ENTRY("xrCreateSwapchain", createSwapchain, true),
    ENTRY("xrDestroySwapchain", destroySwapchain, true),
    ENTRY("xrEnumerateSwapchainImages", enumerateSwapchainImages, true),
    ENTRY("xrAcquireSwapchainImage", acquireImage, true),
    ENTRY("xrWaitSwapchainImage", waitImage, true),
    ENTRY("xrReleaseSwapchainImage", releaseImage, true),
    ENTRY("xrWaitFrame", waitFrame, true),
    ENTRY("xrBeginFrame", beginFrame, true),
    ENTRY("xrEndFrame", endFrame, true),
    ENTRY("xrCreateActionSet", createActionSet, true),
    ENTRY("xrDestroyActionSet", destroyActionSet, true),
    ENTRY("xrCreateAction", createAction, true),
    ENTRY("xrDestroyAction", destroyAction, true),
    ENTRY("xrSuggestInteractionProfileBindings", suggestBindings, true),
    ENTRY("xrAttachSessionActionSets", attachActionSets, true),
    ENTRY("xrSyncActions", syncActions, true),
    ENTRY("xrGetActionStatePose", getPoseState, true),
    ENTRY("xrCreateActionSpace", createActionSpace, true),
};
#undef ENTRY

XrResult XRAPI_CALL getInstanceProcAddr(XrInstance instance, const char* name, PFN_xrVoidFunction* function) {
    if (!name || !function) return XR_ERROR_VALIDATION_FAILURE;
    *function = nullptr;
    for (const Entry& e : kEntries)
        if (std::strcmp(e.name, name) == 0) {
            if (e.needsInstance && !isInstance(instance)) return XR_ERROR_HANDLE_INVALID;
            *function = e.fn;
            return XR_SUCCESS;
        }
    return XR_ERROR_FUNCTION_UNSUPPORTED;
}

}  // namespace

// The one entry point the loader looks up by name.
extern "C" XrResult xrNegotiateLoaderRuntimeInterface(const NegotiateLoaderInfo* loader,
                                                      NegotiateRuntimeRequest* request) {
    if (!loader || loader->structType != kLoaderInfo || loader->structVersion != 1 ||
        loader->structSize != sizeof(NegotiateLoaderInfo) || !request ||
        request->structType != kRuntimeRequest || request->structVersion != 1 ||
        request->structSize != sizeof(NegotiateRuntimeRequest) || loader->minInterfaceVersion > 1 ||
        loader->maxInterfaceVersion < 1 || loader->minApiVersion > XR_CURRENT_API_VERSION)
        return XR_ERROR_INITIALIZATION_FAILED;
    request->runtimeInterfaceVersion = 1;
    request->runtimeApiVersion = XR_CURRENT_API_VERSION;
    request->getInstanceProcAddr = getInstanceProcAddr;
    return XR_SUCCESS;
}

// ---------------------------------------------------------------------------------------------------
// Test controls

extern "C" {

void standin_reset(void) {
    for (auto& keys : rt.script)
        keys.clear();
    rt.frameIndex = 0;
    rt.waited = rt.submitted = rt.binding = 0;
    rt.frames[0] = rt.frames[1] = Frame{};
    rt.lastError.clear();
}

void standin_set_pose(int device, double seconds, const float position[3], const float orientation[4]) {
    if (device < 0 || device > 2) return;
    Key k{seconds,
          {{position[0], position[1], position[2]},
           glm::normalize(glm::quat(orientation[3], orientation[0], orientation[1], orientation[2]))}};
    auto& keys = rt.script[device];
    keys.insert(std::upper_bound(keys.begin(), keys.end(), seconds,
                                 [](double t, const Key& key) { return t < key.t; }),
                k);
}

void standin_request_exit(void) {
    if (rt.session && rt.session->running) stopRunning();
}

void standin_lose_session(void) {
    if (!rt.session) return;
    rt.session->lost = true;
    setState(XR_SESSION_STATE_LOSS_PENDING);
}

int standin_session_state(void) {
    return rt.session ? static_cast<int>(rt.session->state) : 0;
}

int standin_frames_waited(void) {
    return rt.waited;
}

int standin_frames_submitted(void) {
    return rt.submitted;
}

int standin_binding(void) {
    return rt.binding;
}

const char* standin_last_error(void) {
    return rt.lastError.c_str();
}

int standin_frame(int eye, int* width, int* height, unsigned char* rgba, size_t size) {
    if (eye < 0 || eye > 1 || rt.frames[eye].rgba.empty()) return 0;
    const Frame& f = rt.frames[eye];
    if (width) *width = f.width;
    if (height) *height = f.height;
    if (rgba && size >= f.rgba.size()) std::memcpy(rgba, f.rgba.data(), f.rgba.size());
    return 1;
}

int standin_frame_view(int eye, float pose[7], float fov[4]) {
    if (eye < 0 || eye > 1 || rt.frames[eye].rgba.empty()) return 0;
    const XrPosef& p = rt.frames[eye].pose;
    const float values[7] = {p.position.x,    p.position.y,    p.position.z,   p.orientation.x,
                             p.orientation.y, p.orientation.z, p.orientation.w};
    std::copy(values, values + 7, pose);
    const XrFovf& f = rt.frames[eye].fov;
    const float tangents[4] = {std::tan(f.angleLeft), std::tan(f.angleRight), std::tan(f.angleUp),
                               std::tan(f.angleDown)};
    std::copy(tangents, tangents + 4, fov);
    return 1;
}

}  // extern "C"
