/*
 * Loads a small JSON scene into a world of its own and gives tests short ways to step it and read
 * it back. The constructor turns the scene text, with optional additions, into the active scene,
 * then looks up the controller and both beam spawners once. The helpers go through those pointers
 * or search the scene by path, so they report the state at the moment of the call. Two rigs have
 * separate worlds but still share static state, such as the controller's opening value.
 */
#pragma once

#include <string>

#include "PracticeWorld.h"
#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PortalSurface.h"
#include "practices/LaserStart.h"
#include "practices/PortalManager.h"
#include "practices/Tarq_Laser.h"

// The portal meditation in small: both hands with a beam spawner pointing up, the controller with its
// sounds, surface, mask, ceiling, comets, the seven chakras and their signs, and the beam template. The
// room itself (what the beams hit) is added by the tests that need it.
inline const char* kPortalRig = R"({
  "objects": [
    { "name": "Main Camera", "tag": "MainCamera", "position": [0, 1.6, 0], "components": [ { "type": "Camera" } ] },
    { "id": "left", "name": "LeftHand", "position": [-0.2, 1.2, 0.3], "rotation": [-90, 0, 0],
      "components": [
        { "type": "LaserStart", "FirePoint": { "ref": "leftFire" }, "BeamTemplates": [ { "ref": "beam" } ],
          "RayParticles": { "ref": "leftRays" } },
        { "type": "ParticleSystem", "playOnAwake": false } ],
      "children": [ { "id": "leftFire", "name": "FirePoint", "position": [0, 0, 0.1] },
                    { "id": "leftRays", "name": "RayParticles", "active": false } ] },
    { "id": "right", "name": "RightHand", "position": [0.2, 1.2, 0.3], "rotation": [-90, 0, 0],
      "components": [
        { "type": "LaserStart", "FirePoint": { "ref": "rightFire" }, "BeamTemplates": [ { "ref": "beam" } ],
          "RayParticles": { "ref": "rightRays" } },
        { "type": "ParticleSystem", "playOnAwake": false } ],
      "children": [ { "id": "rightFire", "name": "FirePoint", "position": [0, 0, 0.1] },
                    { "id": "rightRays", "name": "RayParticles", "active": false } ] },
    { "id": "surface", "name": "PortalSurface", "position": [0, 2.9, 0], "rotation": [90, 0, 0],
      "components": [ { "type": "PortalSurface" } ] },
    { "id": "mask", "name": "CeilingMask", "components": [
        { "type": "MeshRenderer", "mesh": "primitive:plane" },
        { "type": "MaskScaler", "targetRenderer": { "ref": "mask" } } ] },
    { "id": "sound", "name": "PortalSound", "components": [ { "type": "AudioSource", "loop": true } ] },
    { "id": "orb", "name": "Orb", "position": [0, 1, 0.5],
      "components": [ { "type": "orbController", "MR": { "ref": "glow" }, "MR2": { "ref": "glow" } } ],
      "children": [ { "id": "glow", "name": "Glow", "position": [0, 0.2, 0],
                      "components": [ { "type": "MeshRenderer" }, { "type": "AudioSource" } ] } ] },
    { "id": "ceiling", "name": "Ceiling" },
    { "id": "comets", "name": "Comets" },
    { "id": "alien", "name": "alien", "active": false, "children": [
        { "name": "Sign 1", "active": false }, { "name": "Sign 2", "active": false },
        { "name": "Sign 3", "active": false }, { "name": "Sign 4", "active": false },
        { "name": "Sign 5", "active": false }, { "name": "Sign 6", "active": false },
        { "name": "Sign 7", "active": false } ] },
    { "id": "c1", "name": "Chakra 1", "components": [ { "type": "ChakraControl", "alpha": 0 } ],
      "children": [ { "name": "Look", "children": [ { "name": "A" }, { "name": "B" }, { "name": "C" }, { "name": "Flower" } ] } ] },
    { "id": "c2", "name": "Chakra 2", "components": [ { "type": "ChakraControl", "alpha": 0 } ],
      "children": [ { "name": "Look", "children": [ { "name": "A" }, { "name": "B" }, { "name": "C" }, { "name": "Flower" } ] } ] },
    { "id": "c3", "name": "Chakra 3", "components": [ { "type": "ChakraControl", "alpha": 0 } ],
      "children": [ { "name": "Look", "children": [ { "name": "A" }, { "name": "B" }, { "name": "C" }, { "name": "Flower" } ] } ] },
    { "id": "c4", "name": "Chakra 4", "components": [ { "type": "ChakraControl", "alpha": 0 } ],
      "children": [ { "name": "Look", "children": [ { "name": "A" }, { "name": "B" }, { "name": "C" }, { "name": "Flower" } ] } ] },
    { "id": "c5", "name": "Chakra 5", "components": [ { "type": "ChakraControl", "alpha": 0 } ],
      "children": [ { "name": "Look", "children": [ { "name": "A" }, { "name": "B" }, { "name": "C" }, { "name": "Flower" } ] } ] },
    { "id": "c6", "name": "Chakra 6", "components": [ { "type": "ChakraControl", "alpha": 0 } ],
      "children": [ { "name": "Look", "children": [ { "name": "A" }, { "name": "B" }, { "name": "C" }, { "name": "Flower" } ] } ] },
    { "id": "c7", "name": "Chakra 7", "components": [ { "type": "ChakraControl", "alpha": 0 } ],
      "children": [ { "name": "Look", "children": [ { "name": "A" }, { "name": "B" }, { "name": "C" }, { "name": "Flower" } ] } ] },
    { "id": "om", "name": "OM", "active": false },
    { "id": "sight", "name": "Sight", "active": false },
    { "id": "aim", "name": "PumpAim" },
    { "id": "portal", "name": "Portal", "components": [
        { "type": "AudioSource", "playOnAwake": false },
        { "type": "PortalManager", "LeftHand": { "ref": "left" }, "RightHand": { "ref": "right" },
          "PS": { "ref": "surface" }, "HOLEEEE": { "ref": "mask" }, "AS": { "ref": "sound" },
          "current": { "ref": "orb" }, "Ceiling": { "ref": "ceiling" }, "Comets": { "ref": "comets" },
          "alien": { "ref": "alien" },
          "Chakras": [ { "ref": "c1" }, { "ref": "c2" }, { "ref": "c3" }, { "ref": "c4" }, { "ref": "c5" },
                       { "ref": "c6" }, { "ref": "c7" } ],
          "endClip": "audio/orb-hum.wav", "Sight": { "ref": "sight" }, "OM": { "ref": "om" },
          "PumpAim": { "ref": "aim" } } ] }
  ],
  "templates": [
    { "id": "beam", "name": "Beam",
      "components": [
        { "type": "Tarq_Laser", "MaxLength": 20, "HitEffect": { "ref": "hit" }, "HitOffset": 0.05,
          "MainTextureLength": 2, "NoiseTextureLength": 0.5 },
        { "type": "LineRenderer", "positions": [ [0, 0, 0], [0, 0, 0] ], "enabled": false },
        { "type": "ParticleSystem" },
        { "type": "DissolvingBeam", "fadeTime": 0.5 } ],
      "children": [ { "id": "hit", "name": "Hit", "components": [ { "type": "ParticleSystem" } ] } ] }
  ]
})";

// The room over the hands: the ceiling collider at 3 m, a shelf at 2 m to the side (both on "Room"), and a
// panel on "Chakra" between the left hand and the ceiling.
inline const char* kRoom = R"(,
    { "name": "Ceiling Collider", "tag": "Ceiling", "layer": "Room", "position": [0, 3.05, 0], "scale": [6, 0.1, 4],
      "components": [ { "type": "BoxCollider" } ] },
    { "name": "Shelf", "layer": "Room", "position": [2, 2.05, 0.3], "scale": [1, 0.1, 1],
      "components": [ { "type": "BoxCollider" } ] },
    { "name": "Chakra Panel", "layer": "Chakra", "position": [-0.2, 2.05, 0.3], "scale": [0.5, 0.1, 0.5],
      "components": [ { "type": "BoxCollider" } ] })";

// The rig loaded into a world; `extra` objects (JSON, comma-led) join the scene's objects.
struct PortalRig {
    // The members are initialised before this body runs, so w already holds a started world to
    // load into. The order inside matters: obj() searches scene, so the lookups can come only
    // after the text is loaded and scene is set.
    explicit PortalRig(const std::string& extra = "") {
        // Works on a copy, so additions for one rig do not reach the shared text.
        std::string text = kPortalRig;
        // The searched text is the end of the objects array, just before the templates, so the
        // additions become the array's last elements. They need a leading comma, as kRoom has, to
        // follow the Portal object. The line breaks and indentation at that spot in kPortalRig
        // must stay as they are for the search to match.
        if (!extra.empty()) text.insert(text.find("\n  ],\n  \"templates\""), extra);
        // The active scene comes back as a reference, and its address is kept for the path
        // lookups.
        scene = &w.world.scenes().setActiveScene(SceneLoader(w.world).loadText(text, "scenes/rig.json"));
        // These three lookups depend on the object names in the JSON and use the result without a
        // check, so renaming Portal, LeftHand or RightHand there means changing them here too.
        manager = obj("Portal")->getComponent<PortalManager>();
        left = obj("LeftHand")->getComponent<LaserStart>();
        right = obj("RightHand")->getComponent<LaserStart>();
    }

    // Owns the world in which the loaded scene lives, so the pointers below are valid only as long
    // as the rig. It runs at the default of 72 frames per second.
    PracticeWorld w;
    // Differs from w.scene, which stays the empty scene that the world was created with.
    Scene* scene = nullptr;
    // Found once at construction and not owned; a test must not use one of these pointers after
    // destroying its object.
    PortalManager* manager = nullptr;
    LaserStart* left = nullptr;
    LaserStart* right = nullptr;

    // Takes a name or a slash-separated path from a root object, such as "alien/Sign 1". The
    // helpers below use the result directly, so the path they pass must exist.
    SceneObject* obj(const char* path) const { return scene->find(path); }
    // Asks for the state in the hierarchy, so a sign also depends on its parent alien, which
    // starts inactive.
    bool active(const char* path) const { return obj(path)->activeInHierarchy(); }
    PortalSurface& surface() const { return *obj("PortalSurface")->getComponent<PortalSurface>(); }
    // Reads the scale held by the MaskScaler on CeilingMask, the object that the scene text links
    // as HOLEEEE.
    float mask() const { return manager->HOLEEEE->currentScale; }
    // Reads the looping source on PortalSound. The end clip plays on the Portal object's own
    // source and does not show up here.
    float sound() const { return manager->AS->volume; }
    void frames(int n) { w.world.runFrames(n); }
    // runUntil takes a point in time, so the wait is added to the present world time. Time moves
    // in whole frames of about 0.0139 s, which is why tests look slightly past an event, for
    // example at 130.05 s for one due at 130 s.
    void seconds(double s) { w.world.runUntil(w.world.time().timeAsDouble() + s); }
};
