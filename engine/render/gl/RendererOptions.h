#pragma once

#include <string>

// How the OpenGL renderer shows its pictures.
struct RendererOptions {
    bool window = false;  // a desktop window, or offscreen (tests, snapshots, benchmarks)
    int eyeWidth = 1280;  // one eye's picture; the output holds both side by side
    int eyeHeight = 720;
    std::string title = "Stillroom";
    bool drawEveryFrame = true;    // false: draw only the frames a snapshot asks for
    bool singlePassStereo = true;  // both eyes in each draw (instanced); false: one pass per eye
    bool countCalls = false;       // count state changes and uploads per frame (draw calls always)
};
