#include "app/RenderStats.h"

#include "engine/core/Format.h"
#include "engine/render/gl/GlRenderer.h"

std::string RenderStats::line(const RenderService* renderer) {
    const auto* gl = dynamic_cast<const GlRenderer*>(renderer);
    if (!gl || gl->framesDrawn() == 0) return "render: no frame drawn (a run draws only its snapshots)";
    const GlState::Counts& t = gl->totalCalls();
    const double n = gl->framesDrawn();
    auto per = [&](int total) { return formatFixed(total / n, 1); };
    return "render: " + std::to_string(gl->framesDrawn()) + " frames drawn; per frame " + per(t.drawCalls) +
           " draw calls, " + per(t.stateChanges) + " state changes, " + per(t.uniformUploads) +
           " uniform uploads, " + per(t.bufferUploads) + " buffer uploads";
}
