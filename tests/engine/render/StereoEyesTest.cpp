#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "RenderWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/EyeViewSource.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/StereoEyes.h"

namespace {

void expectNear(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

Vec3 eyePosition(const Camera& c, int eye) {
    return Vec3(glm::inverse(c.stereoViewMatrix(eye))[3]);
}

struct EyesWorld {
    RenderWorld w;
    StereoEyes& eyes;
    Scene& scene;
    Camera* head;
    Camera* mono;
    EyesWorld()
        : eyes((w.world.addService(std::make_unique<Cameras>()),
                w.world.addService(std::make_unique<StereoEyes>(w.world)))),
          scene(w.world.scenes().createScene("s")) {
        w.world.addService<RenderService>(std::make_unique<NullRenderer>(w.world, 2560, 720));
        SceneObject* h = scene.createObject("Head");
        h->transform().setPosition(Vec3(1.0f, 1.6f, 0.0f));
        h->transform().setRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));  // facing +x
        head = h->addComponent<Camera>();
        head->stereo = true;
        mono = scene.createObject("Mirror")->addComponent<Camera>();
    }
};

class Seen : public Behaviour {
public:
    Vec3 left{0.0f};
    void beforeRender(Camera& c) override {
        if (c.stereoEnabled()) left = eyePosition(c, 0);
    }
};

TEST(StereoEyes, TheSimulatedHeadHasTwoEyes64mmApartLookingAlongTheCameraBeforeItRenders) {
    EyesWorld e;
    Seen* seen = e.scene.createObject("Seen")->addComponent<Seen>();
    e.w.world.step();
    // Facing +x, the left eye sits toward +z.
    expectNear(seen->left, Vec3(1.0f, 1.6f, 0.032f));
    expectNear(eyePosition(*e.head, 1), Vec3(1.0f, 1.6f, -0.032f));
    // A point 2 m ahead lies 2 m down each eye's −z, to the right of the left eye.
    for (int eye = 0; eye < 2; ++eye) {
        const Vec4 p = e.head->stereoViewMatrix(eye) * Vec4(3.0f, 1.6f, 0.0f, 1.0f);
        expectNear(Vec3(p), Vec3(eye == 0 ? 0.032f : -0.032f, 0.0f, -2.0f));
        const Mat4 want = glm::perspective(glm::radians(60.0f), 1280.0f / 720.0f, 0.3f, 1000.0f);
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                EXPECT_NEAR(e.head->stereoProjectionMatrix(eye)[c][r], want[c][r], 1e-4f) << c << r;
    }
    // A mono camera gets no eyes.
    EXPECT_EQ(e.mono->stereoViewMatrix(0), Mat4(1.0f));
}

class Headset : public EyeViewSource {
public:
    bool answers = true;
    bool eyeViews(const Camera&, std::array<EyeView, 2>& eyes) override {
        if (!answers) return false;
        for (int eye = 0; eye < 2; ++eye) {
            eyes[eye].position = Vec3(eye == 0 ? -0.03f : 0.03f, 0.01f, 0.0f);
            eyes[eye].tanLeft = 1.0f;
            eyes[eye].tanRight = 0.5f;
            eyes[eye].tanUp = 0.8f;
            eyes[eye].tanDown = 0.8f;
        }
        return true;
    }
};

TEST(StereoEyes, TheDisplaysViewsReplaceTheSimulatedHeadWhileItAnswers) {
    EyesWorld e;
    Headset headset;
    e.eyes.setSource(&headset);
    e.w.world.step();
    expectNear(eyePosition(*e.head, 0), Vec3(1.0f, 1.61f, 0.03f));
    // An asymmetric view: the tangents become the frustum's edges at the near plane.
    const Mat4 want = glm::frustum(-0.3f, 0.15f, -0.24f, 0.24f, 0.3f, 1000.0f);
    EXPECT_NEAR(e.head->stereoProjectionMatrix(1)[2][0], want[2][0], 1e-5f);
    EXPECT_NEAR(e.head->stereoProjectionMatrix(1)[0][0], want[0][0], 1e-5f);
    headset.answers = false;
    e.w.world.step();
    expectNear(eyePosition(*e.head, 0), Vec3(1.0f, 1.6f, 0.032f));
}

}  // namespace
