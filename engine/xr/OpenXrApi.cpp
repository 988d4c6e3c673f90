#include "engine/xr/OpenXrApi.h"

#include <openxr/openxr_reflection.h>

#include <type_traits>

bool OpenXrApi::resolve(XrInstance instance, std::string& missing) {
    auto one = [&](const char* name, auto& slot) {
        PFN_xrVoidFunction fn = nullptr;
        if (XR_FAILED(xrGetInstanceProcAddr(instance, name, &fn)) || !fn) {
            missing = name;
            return false;
        }
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(fn);
        return true;
    };
#define STILLROOM_OPENXR_RESOLVE(name) \
    if (!one(#name, name)) return false;
    STILLROOM_OPENXR_CALLS(STILLROOM_OPENXR_RESOLVE)
#undef STILLROOM_OPENXR_RESOLVE
    return one("xrGetOpenGLGraphicsRequirementsKHR", xrGetOpenGLGraphicsRequirementsKHR);
}

std::string openXrResultName(XrResult result) {
    switch (result) {
#define STILLROOM_OPENXR_RESULT(name, value) \
    case name:                               \
        return #name;
        XR_LIST_ENUM_XrResult(STILLROOM_OPENXR_RESULT)
#undef STILLROOM_OPENXR_RESULT
                default : return "OpenXR result " +
                          std::to_string(static_cast<int>(result));
    }
}
