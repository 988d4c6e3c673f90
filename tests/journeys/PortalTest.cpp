#include <gtest/gtest.h>

#include "DesktopInput.h"
#include "JourneyRig.h"
#include "engine/math/Euler.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderService.h"
#include "journeys/Portal.h"
#include "journeys/PortalGun.h"
#include "journeys/Teleporter.h"

namespace {

void expectNear(Vec3 seen, Vec3 want, float tolerance, const char* what = "") {
    EXPECT_NEAR(seen.x, want.x, tolerance) << what;
    EXPECT_NEAR(seen.y, want.y, tolerance) << what;
    EXPECT_NEAR(seen.z, want.z, tolerance) << what;
}

// Two portals, A at the origin facing +z and B at (10, 0, 0) facing +x, each with its view camera and a
// surface of its own material; the viewer is the rig's head.
struct Portals : JourneyRig {
    Material surfaceA, surfaceB;
    Portal* a = portal("A", Vec3(0, 0, 0), 0, surfaceA);
    Portal* b = portal("B", Vec3(10, 0, 0), 90, surfaceB);

    Portals() {
        a->Other = b;
        b->Other = a;
        body->isKinematic = true;
    }
    Portal* portal(const char* name, Vec3 at, float yaw, Material& material) {
        SceneObject* o = scene.createObject(name);
        o->transform().setPositionAndRotation(at, fromEuler(Vec3(0, yaw, 0)));
        SceneObject* surface = scene.createObject("Surface", &o->transform());
        surface->addComponent<MeshRenderer>()->setSharedMaterial(&material);
        SceneObject* view = scene.createObject("View", &o->transform());
        auto* p = o->addComponent<Portal>();
        p->PortalView = view->addComponent<Camera>();
        return p;
    }
};

TEST(Portal, EachSurfaceShowsWhatThePartnersCameraDraws) {
    Portals p;
    p.world.step();
    Camera& viewB = *p.b->PortalView;
    ASSERT_TRUE(viewB.targetTexture);
    const RenderService& screen = *p.world.service<RenderService>();
    EXPECT_EQ(viewB.targetTexture->width, screen.screenWidth());
    EXPECT_EQ(viewB.targetTexture->height, screen.screenHeight());
    EXPECT_EQ(viewB.targetTexture->depth, 24);
    EXPECT_EQ(p.surfaceA.getTextureObject("_MainTex"), viewB.targetTexture.get());
    EXPECT_EQ(p.surfaceB.getTextureObject("_MainTex"), p.a->PortalView->targetTexture.get());
    EXPECT_NE(viewB.targetTexture.get(), p.a->PortalView->targetTexture.get());
}

TEST(Portal, TheViewCameraStandsBehindWhereTheViewerStandsBeforeThePartner) {
    Portals p;
    // 2 in front of B, on its axis, looking at it (along -x).
    p.rig->transform().setPositionAndRotation(Vec3(12, 0, 0), fromEuler(Vec3(0, -90, 0)));
    p.world.step();
    const Transform& view = p.a->PortalView->transform();
    EXPECT_NEAR(p.a->PortalView->nearClipPlane, 2.0f, 1e-5f);
    expectNear(view.localPosition(), Vec3(0, 0, -2), 1e-5f, "behind A");
    expectNear(view.forward(), Vec3(0, 0, 1), 1e-5f, "looking through A");
    // Off the axis and above: x and z mirrored, y kept.
    p.rig->transform().setPositionAndRotation(Vec3(13, 1, 0.5f), fromEuler(Vec3(0, -90, 0)));
    p.world.step();
    expectNear(view.localPosition(), Vec3(0.5f, 1, -3), 1e-4f, "mirrored");
    EXPECT_NEAR(p.a->PortalView->nearClipPlane, std::sqrt(0.25f + 1 + 9), 1e-4f);
}

// A room for the gun: the viewer at the origin looking along -x at a wall whose surface faces +x.
struct Range : Portals {
    DesktopInput desk{world};
    SceneObject* wall = scene.createObject("Wall");
    Range() {
        wall->setLayer(PortalGun::kPortalLayer);
        wall->transform().setPosition(Vec3(-5.5f, 0, 0));
        wall->addComponent<BoxCollider>()->size = Vec3(1, 6, 6);
        auto* gun = rig->addComponent<PortalGun>();
        gun->Red = a;
        gun->Blue = b;
        look(-90);
    }
    void look(float yaw) { rig->transform().setRotation(fromEuler(Vec3(0, yaw, 0))); }
};

TEST(PortalGun, PlacesRedWithThePrimaryButtonAndBlueWithTheOther) {
    Range r;
    r.desk.click({0});
    expectNear(r.a->transform().position(), Vec3(-4.4f, 0, 0), 1e-4f, "0.6 in front of the wall");
    expectNear(r.a->transform().forward(), Vec3(1, 0, 0), 1e-5f, "facing +x");
    expectNear(r.b->transform().position(), Vec3(10, 0, 0), 0, "Blue stays");
    r.look(-80);
    r.desk.click({1});
    expectNear(r.b->transform().forward(), Vec3(1, 0, 0), 1e-5f, "Blue on the wall");
    EXPECT_NEAR(r.b->transform().position().x, -4.4f, 1e-4f);
    EXPECT_GT(r.b->transform().position().z, 0.5f);
    const Vec3 blueAt = r.b->transform().position();
    r.look(-95);
    r.desk.click({0, 1});  // both at once: Red only
    EXPECT_LT(r.a->transform().position().z, -0.1f);
    EXPECT_EQ(r.b->transform().position(), blueAt);
}

TEST(PortalGun, MovesNoPortalForAnotherLayerOrAMiss) {
    Range r;
    r.wall->setLayer(0);
    r.desk.click({0});
    expectNear(r.a->transform().position(), Vec3(0, 0, 0), 0, "another layer");
    r.wall->setLayer(PortalGun::kPortalLayer);
    r.look(90);  // away from the wall: nothing hit
    r.desk.click({0, 1});
    expectNear(r.a->transform().position(), Vec3(0, 0, 0), 0, "a miss");
    expectNear(r.b->transform().position(), Vec3(10, 0, 0), 0, "a miss");
    r.look(-90);
    r.world.step();  // no button: nothing
    expectNear(r.a->transform().position(), Vec3(0, 0, 0), 0, "no click");
}

// Two teleporters: A at the origin facing +z, B at (10, 0, 0) facing +x, each a trigger volume 2 wide,
// 2 high and 1 deep; a small floating body to carry.
struct Teleporters : JourneyRig {
    Teleporter* a = teleporter("TeleA", Vec3(0, 0, 0), 0);
    Teleporter* b = teleporter("TeleB", Vec3(10, 0, 0), 90);
    SceneObject* thing = scene.createObject("Thing");

    Teleporters() {
        a->Other = b;
        b->Other = a;
        thing->addComponent<SphereCollider>()->radius = 0.05f;
        thing->addComponent<Rigidbody>()->isKinematic = true;
        thing->setLayer(3);
        place(Vec3(0, 0, 5));
    }
    Teleporter* teleporter(const char* name, Vec3 at, float yaw) {
        SceneObject* o = scene.createObject(name);
        o->transform().setPositionAndRotation(at, fromEuler(Vec3(0, yaw, 0)));
        auto* box = o->addComponent<BoxCollider>();
        box->size = Vec3(2, 2, 1);
        box->isTrigger = true;
        return o->addComponent<Teleporter>();
    }
    void place(Vec3 p) {
        thing->transform().setPosition(p);
        world.runFrames(2);
    }
};

TEST(Teleporter, CarriesWhatCrossesThePlaneToThePartnerTurnedByAHalfTurn) {
    Teleporters t;
    t.place(Vec3(0.2f, 0.1f, 0.3f));
    EXPECT_EQ(t.thing->layer(), Teleporter::kInsideLayer);
    t.place(Vec3(0.2f, 0.1f, 0.0f));  // on the plane: stays
    expectNear(t.thing->transform().position(), Vec3(0.2f, 0.1f, 0.0f), 1e-6f, "local z exactly 0");
    t.thing->transform().setRotation(fromEuler(Vec3(0, 180, 0)));  // walking into A
    t.place(Vec3(0.2f, 0.1f, -0.01f));
    // B's local (-0.2, 0.1, 0.01): B's +z is world +x, its +x world -z.
    expectNear(t.thing->transform().position(), Vec3(10.01f, 0.1f, 0.2f), 1e-4f, "in front of B");
    expectNear(t.thing->transform().forward(), Vec3(1, 0, 0), 1e-5f, "walking out of B");
    t.place(Vec3(13, 0, 0));  // out of B's volume
    EXPECT_EQ(t.thing->layer(), Teleporter::kOutsideLayer);
}

TEST(Teleporter, APassThroughTheVolumeLeavesLayer8) {
    Teleporters t;
    EXPECT_EQ(t.thing->layer(), 3);
    t.place(Vec3(0.5f, 0, 0.2f));
    EXPECT_EQ(t.thing->layer(), Teleporter::kInsideLayer);
    t.place(Vec3(3, 0, 0.2f));  // out sideways, never behind the plane
    EXPECT_EQ(t.thing->layer(), Teleporter::kOutsideLayer);
    expectNear(t.thing->transform().position(), Vec3(3, 0, 0.2f), 0);
}

}  // namespace
