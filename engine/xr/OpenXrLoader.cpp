#include "engine/xr/OpenXrLoader.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/GraphicsBinding.h"
#include "engine/render/StereoEyes.h"
#include "engine/xr/DisplayLoaders.h"
#include "engine/xr/OpenXrSession.h"
#include "engine/xr/StereoDisplay.h"

namespace {
constexpr const char* kOpenGl = "XR_KHR_opengl_enable";
constexpr const char* kEgl = "XR_MNDX_egl_enable";

std::string reason(XrResult r) {
    switch (r) {
        case XR_ERROR_RUNTIME_UNAVAILABLE:
        case XR_ERROR_RUNTIME_FAILURE:
            return "no OpenXR runtime answers (" + openXrResultName(r) + ")";
        case XR_ERROR_FORM_FACTOR_UNAVAILABLE:
            return "no head-mounted display is connected";
        default:
            return openXrResultName(r);
    }
}
}  // namespace

OpenXrLoader::OpenXrLoader(World* world) : world_(world), self_(std::make_shared<OpenXrLoader*>(this)) {
    if (!world) return;
    // The world's hooks outlive a loader that goes before it: they hold on to it only while it lives.
    std::shared_ptr<OpenXrLoader*> self = self_;
    world->addFrameHook(FramePhase::Input, HookOrder::Tracking, [self](float) {
        if (*self) (*self)->inputStep();
    });
    world->addFrameHook(FramePhase::Render, HookOrder::Present, [self](float) {
        if (*self) (*self)->renderEnd();
    });
}

OpenXrLoader::~OpenXrLoader() {
    *self_ = nullptr;
    deinitialize();
}

bool OpenXrLoader::initialize(std::string& why) {
    if (instance_) return true;
    // The library reports its own failures on stderr; ours go to the log with the reason. A debug level
    // set by the user is kept.
    ::setenv("XR_LOADER_DEBUG", "none", 0);
    library_ = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library_) {
        const char* err = dlerror();
        why = std::string(kLibrary) + " cannot be opened" + (err ? std::string(": ") + err : "");
        return false;
    }
    api_ = OpenXrApi{};
    api_.xrGetInstanceProcAddr =
        reinterpret_cast<PFN_xrGetInstanceProcAddr>(dlsym(library_, "xrGetInstanceProcAddr"));
    PFN_xrVoidFunction fn = nullptr;
    if (!api_.xrGetInstanceProcAddr || XR_FAILED(api_.xrGetInstanceProcAddr(
                                           XR_NULL_HANDLE, "xrEnumerateInstanceExtensionProperties", &fn))) {
        why = std::string(kLibrary) + " is not an OpenXR loader";
        deinitialize();
        return false;
    }
    // The OpenGL extension is needed; the EGL one is taken where the runtime has it.
    auto extensions = reinterpret_cast<PFN_xrEnumerateInstanceExtensionProperties>(fn);
    uint32_t count = 0;
    if (XrResult r = extensions(nullptr, 0, &count, nullptr); XR_FAILED(r)) {
        why = reason(r);
        deinitialize();
        return false;
    }
    std::vector<XrExtensionProperties> offered(count,
                                               xrStruct<XrExtensionProperties>(XR_TYPE_EXTENSION_PROPERTIES));
    if (count) extensions(nullptr, count, &count, offered.data());
    std::vector<const char*> enabled;
    for (const auto& e : offered)
        if (std::strcmp(e.extensionName, kOpenGl) == 0 || std::strcmp(e.extensionName, kEgl) == 0)
            enabled.push_back(std::strcmp(e.extensionName, kOpenGl) == 0 ? kOpenGl : kEgl);
    bool gl = false;
    for (const char* e : enabled)
        gl = gl || e == kOpenGl;
    if (!gl) {
        why = "the OpenXR runtime draws with no OpenGL context (it lacks XR_KHR_opengl_enable)";
        deinitialize();
        return false;
    }
    PFN_xrCreateInstance create = nullptr;
    api_.xrGetInstanceProcAddr(XR_NULL_HANDLE, "xrCreateInstance",
                               reinterpret_cast<PFN_xrVoidFunction*>(&create));
    XrInstanceCreateInfo info = xrStruct<XrInstanceCreateInfo>(XR_TYPE_INSTANCE_CREATE_INFO);
    std::strncpy(info.applicationInfo.applicationName, "Stillroom", XR_MAX_APPLICATION_NAME_SIZE - 1);
    std::strncpy(info.applicationInfo.engineName, "Stillroom", XR_MAX_ENGINE_NAME_SIZE - 1);
    info.applicationInfo.apiVersion = XR_MAKE_VERSION(1, 0, 0);
    info.enabledExtensionCount = static_cast<uint32_t>(enabled.size());
    info.enabledExtensionNames = enabled.data();
    if (XrResult r = create ? create(&info, &instance_) : XR_ERROR_FUNCTION_UNSUPPORTED; XR_FAILED(r)) {
        instance_ = XR_NULL_HANDLE;
        why = reason(r);
        deinitialize();
        return false;
    }
    std::string missing;
    if (!api_.resolve(instance_, missing)) {
        why = "the OpenXR runtime lacks " + missing;
        deinitialize();
        return false;
    }
    XrSystemGetInfo systemInfo = xrStruct<XrSystemGetInfo>(XR_TYPE_SYSTEM_GET_INFO);
    systemInfo.formFactor = XR_FORM_FACTOR_HEAD_MOUNTED_DISPLAY;
    if (XrResult r = api_.xrGetSystem(instance_, &systemInfo, &system_); XR_FAILED(r)) {
        why = reason(r);
        deinitialize();
        return false;
    }
    // The recommended size of each eye's image.
    count = 0;
    std::vector<XrViewConfigurationView> eyes;
    if (XR_SUCCEEDED(api_.xrEnumerateViewConfigurationViews(
            instance_, system_, XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO, 0, &count, nullptr)) &&
        count == 2) {
        eyes.resize(count, xrStruct<XrViewConfigurationView>(XR_TYPE_VIEW_CONFIGURATION_VIEW));
        if (XR_FAILED(api_.xrEnumerateViewConfigurationViews(
                instance_, system_, XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO, count, &count, eyes.data())))
            eyes.clear();
    }
    if (eyes.empty() || eyes[0].recommendedImageRectWidth == 0 || eyes[0].recommendedImageRectHeight == 0) {
        why = "the head-mounted display offers no stereo view";
        deinitialize();
        return false;
    }
    eyeWidth_ = static_cast<int>(eyes[0].recommendedImageRectWidth);
    eyeHeight_ = static_cast<int>(eyes[0].recommendedImageRectHeight);
    return true;
}

bool OpenXrLoader::start(StereoDisplay& display, std::string& why) {
    if (!instance_) {
        why = "not initialised";
        return false;
    }
    const GraphicsBinding* binding = world_ ? world_->service<GraphicsBinding>() : nullptr;
    if (binding) {
        session_ = OpenXrSession::create(*world_, api_, instance_, system_, *binding, why);
        if (!session_) return false;
    }
    display.open(name(), eyeWidth_, eyeHeight_, StereoRenderingMode::MultiPass);
    display.setTracksHead(session_ != nullptr);
    if (auto* eyes = world_ ? world_->service<StereoEyes>() : nullptr; eyes && session_)
        eyes->setSource(session_.get());
    return true;
}

void OpenXrLoader::endSession() {
    if (!session_) return;
    if (auto* eyes = world_ ? world_->service<StereoEyes>() : nullptr;
        eyes && eyes->source() == session_.get())
        eyes->setSource(nullptr);
    session_.reset();
}

void OpenXrLoader::stop(StereoDisplay& display) {
    endSession();
    if (instance_) display.close();
}

void OpenXrLoader::deinitialize() {
    endSession();
    if (instance_ && api_.xrDestroyInstance) api_.xrDestroyInstance(instance_);
    instance_ = XR_NULL_HANDLE;
    system_ = XR_NULL_SYSTEM_ID;
    api_ = OpenXrApi{};
    if (library_) dlclose(library_);
    library_ = nullptr;
}

void OpenXrLoader::inputStep() {
    if (!session_) return;
    switch (session_->update()) {
        case OpenXrSession::Outcome::Running:
            return;
        case OpenXrSession::Outcome::Exiting:
            // The runtime closed the application (the user left from the headset): the run ends.
            endSession();
            world_->log().info("OpenXR: the session is exiting; the run ends");
            world_->requestQuit();
            return;
        case OpenXrSession::Outcome::Lost:
            // Nothing of this loader is used after the manager has let it go.
            if (auto* manager = world_->service<DisplayLoaders>(); manager && manager->activeLoader() == this)
                manager->loseActive("the OpenXR session was lost");
            else
                endSession();
            return;
    }
}

void OpenXrLoader::renderEnd() {
    if (session_) session_->endFrame();
}
