#pragma once

#include "engine/core/EnrolledList.h"
#include "engine/core/Enrolment.h"

class Light;
class PortalSurface;
class Renderer;

// What the live scene holds for drawing, in scene order: the enabled renderers (meshes, particle systems,
// lines), lights and portal surfaces. Installed in every world, headless too, so the renderer never
// searches the scene.
class RenderScene : public Enrolment {
public:
    void enrol(Component& c) override;
    void leave(Component& c) override;

    EnrolledList<Renderer>& renderers() { return renderers_; }
    EnrolledList<Light>& lights() { return lights_; }
    EnrolledList<PortalSurface>& portals() { return portals_; }

private:
    EnrolledList<Renderer> renderers_;
    EnrolledList<Light> lights_;
    EnrolledList<PortalSurface> portals_;
};
