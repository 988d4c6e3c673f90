/*
 * Files each enrolling component by its dynamic type into the list of renderers, lights or
 * portals, and takes it out again by the same tests when it leaves; a component of another type
 * changes nothing.
 */
#include "engine/render/RenderScene.h"

#include "engine/render/Light.h"
#include "engine/render/PortalSurface.h"
#include "engine/render/Renderer.h"

void RenderScene::enrol(Component& c) {
    if (auto* r = dynamic_cast<Renderer*>(&c)) renderers_.add(*r);
    if (auto* l = dynamic_cast<Light*>(&c)) lights_.add(*l);
    if (auto* p = dynamic_cast<PortalSurface*>(&c)) portals_.add(*p);
}

void RenderScene::leave(Component& c) {
    if (auto* r = dynamic_cast<Renderer*>(&c)) renderers_.remove(*r);
    if (auto* l = dynamic_cast<Light*>(&c)) lights_.remove(*l);
    if (auto* p = dynamic_cast<PortalSurface*>(&c)) portals_.remove(*p);
}
