/*
 * Finds a head-mounted display through a library opened at run time and hands its eye size to the
 * stereo display. Initialising goes from library to entry points, instance, system and eye views;
 * a failure after the library is open writes its reason and goes through deinitialize, which can
 * undo a half-finished state. The instance handle also marks a usable device: start and stop do
 * nothing while it is zero, so stop has to come before deinitialize. Built without the OpenXR
 * headers, initialising fails and the handle stays zero.
 */
#include "engine/xr/OpenXrLoader.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/xr/StereoDisplay.h"

#if __has_include(<openxr/openxr.h>)
#define XR_NO_PROTOTYPES
#include <openxr/openxr.h>
#define STILLROOM_HAS_OPENXR 1
#else
#define STILLROOM_HAS_OPENXR 0
#endif

OpenXrLoader::~OpenXrLoader() {
    deinitialize();
}

#if STILLROOM_HAS_OPENXR

namespace {
// Null when the lookup fails, so callers test the pointer instead of a result code.
template <class F>
F resolve(PFN_xrGetInstanceProcAddr getProc, XrInstance instance, const char* name) {
    PFN_xrVoidFunction fn = nullptr;
    if (XR_FAILED(getProc(instance, name, &fn))) return nullptr;
    return reinterpret_cast<F>(fn);
}

std::string resultText(XrResult r) {
    switch (r) {
        case XR_ERROR_RUNTIME_UNAVAILABLE:
            return "no OpenXR runtime is installed";
        case XR_ERROR_FORM_FACTOR_UNAVAILABLE:
            return "no head-mounted display is connected";
        default:
            return "OpenXR result " + std::to_string(static_cast<int>(r));
    }
}
}  // namespace

bool OpenXrLoader::initialize(std::string& why) {
    if (instance_) return true;
    // The library reports its own failures on stderr; ours go to the log with the reason. A debug level
    // set by the user is kept.
    ::setenv("XR_LOADER_DEBUG", "none", 0);
    // RTLD_NOW makes a library with unresolved symbols fail here, with a reason, and not at a
    // later call.
    library_ = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library_) {
        const char* err = dlerror();
        why = std::string(kLibrary) + " cannot be opened" + (err ? std::string(": ") + err : "");
        return false;
    }
    // Only this lookup function comes from dlsym; the others are fetched through it.
    // xrCreateInstance is asked for with a null handle because no instance exists yet.
    auto getProc = reinterpret_cast<PFN_xrGetInstanceProcAddr>(dlsym(library_, "xrGetInstanceProcAddr"));
    auto create =
        getProc ? resolve<PFN_xrCreateInstance>(getProc, XR_NULL_HANDLE, "xrCreateInstance") : nullptr;
    if (!create) {
        why = std::string(kLibrary) + " has no xrCreateInstance";
        deinitialize();
        return false;
    }
    XrInstanceCreateInfo info{};
    info.type = XR_TYPE_INSTANCE_CREATE_INFO;
    // The struct starts zeroed and the copy stops one byte short, so the name stays terminated
    // even if it is cut.
    std::strncpy(info.applicationInfo.applicationName, "Stillroom", XR_MAX_APPLICATION_NAME_SIZE - 1);
    std::strncpy(info.applicationInfo.engineName, "Stillroom", XR_MAX_ENGINE_NAME_SIZE - 1);
    info.applicationInfo.apiVersion = XR_CURRENT_API_VERSION;
    XrInstance instance = XR_NULL_HANDLE;
    if (XrResult r = create(&info, &instance); XR_FAILED(r)) {
        why = resultText(r);
        deinitialize();
        return false;
    }
    // From here on deinitialize has an instance to destroy, so the handle is stored before the
    // later steps can fail.
    instance_ = reinterpret_cast<std::uint64_t>(instance);
    destroyInstance_ =
        reinterpret_cast<void*>(resolve<PFN_xrDestroyInstance>(getProc, instance, "xrDestroyInstance"));

    auto getSystem = resolve<PFN_xrGetSystem>(getProc, instance, "xrGetSystem");
    auto views = resolve<PFN_xrEnumerateViewConfigurationViews>(getProc, instance,
                                                                "xrEnumerateViewConfigurationViews");
    XrSystemGetInfo systemInfo{};
    systemInfo.type = XR_TYPE_SYSTEM_GET_INFO;
    systemInfo.formFactor = XR_FORM_FACTOR_HEAD_MOUNTED_DISPLAY;
    XrSystemId system = XR_NULL_SYSTEM_ID;
    // A missing xrGetSystem becomes an error result, so both cases share the failure path below.
    XrResult r = getSystem ? getSystem(instance, &systemInfo, &system) : XR_ERROR_FUNCTION_UNSUPPORTED;
    if (XR_FAILED(r)) {
        why = resultText(r);
        deinitialize();
        return false;
    }
    // The recommended size of each eye's image.
    uint32_t count = 0;
    // Filled in two calls: the first, with capacity 0, only reports the count, the second writes
    // that many entries. Each entry must carry its type tag beforehand. Any failure leaves the
    // list empty, which is the one case tested afterwards.
    std::vector<XrViewConfigurationView> eyes;
    if (views &&
        XR_SUCCEEDED(
            views(instance, system, XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO, 0, &count, nullptr)) &&
        count > 0) {
        eyes.resize(count,
                    XrViewConfigurationView{XR_TYPE_VIEW_CONFIGURATION_VIEW, nullptr, 0, 0, 0, 0, 0, 0});
        if (XR_FAILED(views(instance, system, XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO, count, &count,
                            eyes.data())))
            eyes.clear();
    }
    if (eyes.empty()) {
        why = "the head-mounted display offers no stereo view";
        deinitialize();
        return false;
    }
    // The first eye's size stands for both eyes.
    eyeWidth_ = static_cast<int>(eyes[0].recommendedImageRectWidth);
    eyeHeight_ = static_cast<int>(eyes[0].recommendedImageRectHeight);
    return true;
}

void OpenXrLoader::deinitialize() {
    // The instance goes before the library, since xrDestroyInstance is reached through the library
    // that dlclose may unload. The cleared fields make a second call, such as the destructor's, do
    // nothing.
    if (instance_ && destroyInstance_)
        reinterpret_cast<PFN_xrDestroyInstance>(destroyInstance_)(reinterpret_cast<XrInstance>(instance_));
    instance_ = 0;
    destroyInstance_ = nullptr;
    if (library_) dlclose(library_);
    library_ = nullptr;
}

#else

bool OpenXrLoader::initialize(std::string& why) {
    why = "this build has no OpenXR support (the OpenXR headers were missing)";
    return false;
}

void OpenXrLoader::deinitialize() {
}

#endif

void OpenXrLoader::start(StereoDisplay& display) {
    if (instance_) display.open(name(), eyeWidth_, eyeHeight_, StereoRenderingMode::SinglePassInstanced);
}

void OpenXrLoader::stop(StereoDisplay& display) {
    if (instance_) display.close();
}
