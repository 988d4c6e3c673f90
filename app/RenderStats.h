#pragma once

#include <string>

class RenderService;

// The line `stillroom run --stats` prints after the summary: the GL calls per frame drawn (draw calls,
// state changes, uniform uploads, buffer uploads), averaged over the frames the run drew.
class RenderStats {
public:
    static std::string line(const RenderService* renderer);
};
