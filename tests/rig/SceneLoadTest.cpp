#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "RigWorld.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Animator.h"
#include "rig/SceneLoad.h"

namespace {

// A menu of items under one parent, whose animator (bool "show") the items find above them; each item
// has its selection sound. The build list is "menu", "portal", "orb".
struct Menu {
    RigWorld w;
    SceneObject* menu = w.object("Menu");
    Animator* animator = makeAnimator();

    Menu() { w.buildList({"menu", "portal", "orb"}); }

    Animator* makeAnimator() {
        auto* a = menu->addComponent<Animator>();
        a->parameters.addBool("show", false);
        return a;
    }
    SceneLoad* item(const char* name, int sceneNumber) {
        SceneObject* o = w.object(name, menu);
        auto* sound = o->addComponent<AudioSource>();
        sound->playOnAwake = false;
        sound->clip = w.clip();
        auto* s = o->addComponent<SceneLoad>();
        s->sceneNumber = sceneNumber;
        return s;
    }
};

// Runs frames with the gaze on the item as the pattern says (runs of frames on, off, on, ...; the last
// run lasts to the end) and gives the frame in which the scene was replaced, or -1.
int loadFrame(std::vector<int> pattern) {
    Menu m;
    SceneObject& item = m.item("Orb", 2)->gameObject();
    bool on = false;
    size_t run = 0;
    int left = 0;
    for (int frame = 1; frame <= 160; ++frame) {
        if (left == 0 && run < pattern.size()) {
            left = pattern[run++];
            on = !on;
            on ? item.sendGazeEnter() : item.sendGazeExit();
        }
        if (left > 0) --left;
        m.w.world.step();
        if (m.w.sceneName() != "test") return m.w.sceneName() == "orb" ? frame : -2;
    }
    return -1;
}

TEST(SceneLoad, TheDwellTimer) {
    // Frames of 0.0625 s: 47 frames are 2.9375 s, 48 are 3.0 s, 72 are 4.5 s.
    const struct {
        const char* what;
        std::vector<int> pattern;
        int loadsIn;
    } cases[] = {
        {"unbroken gaze: no load at exactly 4.5 s, the next frame loads", {1000}, 73},
        {"2.94 s, a frame away, 2.94 s again: the timer restarted", {47, 1, 47, 1000}, -1},
        {"leaving just before 3 s resets", {47, 1000}, -1},
        {"leaving at exactly 3.0 s: committed", {48, 1000}, 73},
        {"leaving after 3.5 s still loads", {57, 1000}, 73},
        {"a break, then unbroken gaze from the start again", {20, 5, 1000}, 25 + 73},
    };
    for (const auto& c : cases)
        EXPECT_EQ(loadFrame(c.pattern), c.loadsIn) << c.what;
}

TEST(SceneLoad, GazePlaysTheSoundAndShowsTheItemAlsoWhenCommitted) {
    Menu m;
    SceneLoad* item = m.item("Orb", 2);
    auto* sound = item->gameObject().getComponent<AudioSource>();
    item->gameObject().sendGazeEnter();
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_TRUE(m.animator->getBool("show"));
    m.w.frames(56);  // 3.5 s: committed; the one-second sound has ended
    EXPECT_FALSE(sound->isPlaying());
    item->gameObject().sendGazeExit();
    m.w.frames(1);
    EXPECT_FALSE(m.animator->getBool("show"));
    EXPECT_FLOAT_EQ(item->timer(), 3.5625f);
    item->gameObject().sendGazeEnter();
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_TRUE(m.animator->getBool("show"));
}

// Looked at again while its sound still plays, the item starts the sound again from its beginning.
TEST(SceneLoad, AGazeWhileTheSoundPlaysRestartsIt) {
    Menu m;
    SceneLoad* item = m.item("Orb", 2);
    auto* sound = item->gameObject().getComponent<AudioSource>();
    item->gameObject().sendGazeEnter();
    m.w.frames(8);  // half of the one-second sound
    EXPECT_NEAR(sound->time(), 0.5, 1e-6);
    item->gameObject().sendGazeExit();
    m.w.frames(1);
    ASSERT_TRUE(sound->isPlaying());
    item->gameObject().sendGazeEnter();
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_EQ(sound->time(), 0.0);
}

TEST(SceneLoad, EachItemKeepsItsOwnTimerAndTheFirstPastLoads) {
    Menu m;
    SceneLoad* portal = m.item("Portal", 1);
    SceneLoad* orb = m.item("Orb", 2);
    portal->gameObject().sendGazeEnter();
    m.w.frames(10);
    orb->gameObject().sendGazeEnter();  // both hear a gaze: their timers run side by side
    m.w.frames(62);
    EXPECT_FLOAT_EQ(portal->timer(), 4.5f);
    EXPECT_FLOAT_EQ(orb->timer(), 62 * RigWorld::kFrame);
    m.w.frames(1);
    EXPECT_EQ(m.w.sceneName(), "portal");
}

TEST(SceneLoad, AMissingAnimatorOrSoundIsLoggedAndTheItemStillLoads) {
    RigWorld w;
    w.buildList({"menu", "portal"});
    SceneObject* bare = w.object("Bare");
    bare->addComponent<SceneLoad>()->sceneNumber = 1;
    bare->sendGazeEnter();
    w.frames(73);
    EXPECT_TRUE(w.logged.contains("Bare: SceneLoad finds no Animator on its object or above"));
    EXPECT_TRUE(w.logged.contains("Bare: SceneLoad finds no AudioSource on its object"));
    EXPECT_EQ(w.sceneName(), "portal");
}

}  // namespace
