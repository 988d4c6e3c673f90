#pragma once

#include <string>

#define XR_NO_PROTOTYPES
#include <openxr/openxr.h>

// The OpenXR calls the program makes, resolved through the loader library's xrGetInstanceProcAddr
// (the library is opened at run time, so the program builds and runs without it). The OpenGL
// extension's call is resolved only when the instance enabled it.
#define STILLROOM_OPENXR_CALLS(X)          \
    X(xrDestroyInstance)                   \
    X(xrGetSystem)                         \
    X(xrEnumerateViewConfigurationViews)   \
    X(xrPollEvent)                         \
    X(xrCreateSession)                     \
    X(xrDestroySession)                    \
    X(xrBeginSession)                      \
    X(xrEndSession)                        \
    X(xrRequestExitSession)                \
    X(xrEnumerateReferenceSpaces)          \
    X(xrCreateReferenceSpace)              \
    X(xrDestroySpace)                      \
    X(xrLocateSpace)                       \
    X(xrLocateViews)                       \
    X(xrEnumerateSwapchainFormats)         \
    X(xrCreateSwapchain)                   \
    X(xrDestroySwapchain)                  \
    X(xrEnumerateSwapchainImages)          \
    X(xrAcquireSwapchainImage)             \
    X(xrWaitSwapchainImage)                \
    X(xrReleaseSwapchainImage)             \
    X(xrWaitFrame)                         \
    X(xrBeginFrame)                        \
    X(xrEndFrame)                          \
    X(xrStringToPath)                      \
    X(xrCreateActionSet)                   \
    X(xrDestroyActionSet)                  \
    X(xrCreateAction)                      \
    X(xrSuggestInteractionProfileBindings) \
    X(xrAttachSessionActionSets)           \
    X(xrSyncActions)                       \
    X(xrGetActionStatePose)                \
    X(xrCreateActionSpace)

struct OpenXrApi {
    PFN_xrGetInstanceProcAddr xrGetInstanceProcAddr = nullptr;
#define STILLROOM_OPENXR_MEMBER(name) PFN_##name name = nullptr;
    STILLROOM_OPENXR_CALLS(STILLROOM_OPENXR_MEMBER)
#undef STILLROOM_OPENXR_MEMBER
    // XR_KHR_opengl_enable's xrGetOpenGLGraphicsRequirementsKHR (declared with the platform header).
    PFN_xrVoidFunction xrGetOpenGLGraphicsRequirementsKHR = nullptr;

    // Resolves every call for the instance; false with the name of the first one missing.
    bool resolve(XrInstance instance, std::string& missing);
};

// An OpenXR structure with its type set and every other member zero.
template <class T>
T xrStruct(XrStructureType type) {
    T t{};
    t.type = type;
    return t;
}

// "XR_ERROR_SESSION_LOST" and the like, or the number.
std::string openXrResultName(XrResult result);
