#include "journeys/Teleporter.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "journeys/PortalMapping.h"

void Teleporter::triggerEnter(Collider& other) {
    other.gameObject().setLayer(kInsideLayer);
}

void Teleporter::triggerExit(Collider& other) {
    other.gameObject().setLayer(kOutsideLayer);
}

void Teleporter::triggerStay(Collider& other) {
    Transform& object = other.gameObject().transform();
    if (transform().inverseTransformPoint(object.position()).z < 0.0f) Teleport(object);
}

void Teleporter::Teleport(Transform& object) {
    if (!Other) return;
    const Vec3 p = transform().inverseTransformPoint(object.position());
    object.setPosition(Other->transform().transformPoint(PortalMapping::mirrored(p)));
    object.setRotation(PortalMapping::rotation(transform(), Other->transform(), object.rotation()));
}
