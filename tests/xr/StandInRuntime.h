#pragma once

// The stand-in OpenXR runtime's test controls. The runtime itself is reached only through the system's
// OpenXR loader (XR_RUNTIME_JSON names its manifest); a test links this library too, so both share one
// copy of its state, and drives and reads it through these calls.
//
// The runtime offers one head-mounted system with two eyes of a known resolution and field of view, the
// extensions XR_KHR_opengl_enable (Xlib binding) and XR_MNDX_egl_enable, the reference spaces VIEW,
// LOCAL and STAGE (LOCAL and STAGE share their origin, on the floor), and the interaction profile
// "/interaction_profiles/khr/simple_controller" with the grip poses of both hands. Poses here are in
// OpenXR's own convention (right-handed, +y up, the head looking along -z), in the STAGE space.

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

// The recommended (and only) size of each eye's image.
#define STANDIN_EYE_WIDTH 320
#define STANDIN_EYE_HEIGHT 240
// Each eye's field of view in degrees: the outer side wider than the inner one, as real headsets have.
#define STANDIN_FOV_OUTER 50.0f
#define STANDIN_FOV_INNER 40.0f
#define STANDIN_FOV_UP 35.0f
#define STANDIN_FOV_DOWN 40.0f
// Metres between the eyes, and the frame period in nanoseconds (72 Hz).
#define STANDIN_IPD 0.064f
#define STANDIN_FRAME_PERIOD 13888889LL

enum StandInDevice { STANDIN_HEAD = 0, STANDIN_LEFT_HAND = 1, STANDIN_RIGHT_HAND = 2 };

// Forgets everything: script, recorded frames, pending requests. Call it between tests, with no
// instance alive.
void standin_reset(void);

// One key of a device's pose script, at `seconds` of display time after the first frame the application
// waited for (frame n is at n / 72 s). Between keys the pose moves linearly (the rotation spherically);
// before the first and after the last key it holds. A device without keys stays at its rest pose (the
// head at 1.6 m looking along -z, the hands 0.2 m to either side at 1.2 m). `orientation` is x, y, z, w.
void standin_set_pose(int device, double seconds, const float position[3], const float orientation[4]);

// The runtime asks the running session to stop, as a user leaving from the headset's menu does: the
// session goes to STOPPING, and once the application has ended it, to IDLE and EXITING.
void standin_request_exit(void);
// The runtime loses the session (the headset was unplugged): LOSS_PENDING, and the session's frame
// calls answer XR_ERROR_SESSION_LOST from then on.
void standin_lose_session(void);

// The session's state as XrSessionState (0 without a session).
int standin_session_state(void);
// Frames waited for, and frames ended with a projection layer.
int standin_frames_waited(void);
int standin_frames_submitted(void);
// The graphics binding of the last session: 0 none, 1 Xlib, 2 EGL.
int standin_binding(void);
// The last call that failed, as "xrName: XR_ERROR_...", or "" when none did since the reset.
const char* standin_last_error(void);

// The last submitted image of an eye (0 left, 1 right): its size, and its RGBA pixels, rows top first,
// copied into `rgba` when it holds width * height * 4 bytes. 0 when no frame was submitted.
int standin_frame(int eye, int* width, int* height, unsigned char* rgba, size_t size);
// The pose (position x, y, z and orientation x, y, z, w) and the field of view (tangents of the left,
// right, up and down half-angles, left and down negative) the application gave that eye's view.
int standin_frame_view(int eye, float pose[7], float fov[4]);

#ifdef __cplusplus
}
#endif
