#pragma once

#include <memory>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

// A simple see-through portal. Its view camera, a child of this portal, stands behind this portal where
// the viewer stands before the partner, looks the same way turned by a half turn, and clips at the
// viewer's distance; its picture is shown on the partner's surface. Before its first frame the portal
// makes a render texture of the screen's size (24-bit depth) for the partner's camera and shows that
// texture on its own surface (the shared material of its first mesh renderer).
class Portal : public Behaviour {
public:
    Ref<Portal> Other;
    Ref<Camera> PortalView;

    static void describe(TypeBuilder<Portal>& t) {
        t.field("Other", &Portal::Other).field("PortalView", &Portal::PortalView);
    }

protected:
    void start() override;
    void update() override;

private:
    std::unique_ptr<RenderTexture> texture_;  // what the partner's camera draws and this surface shows
};
