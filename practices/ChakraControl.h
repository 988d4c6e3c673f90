#pragma once

#include <vector>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/render/ParticleSystemRenderer.h"

// One chakra's look: `alpha` (used clamped into 0..1) is the brightness and opacity of every particle
// renderer on the active objects of the chakra's hierarchy, looked up anew each frame. Each renderer
// is coloured through its own material copy, so chakras sharing a material stay independent.
class ChakraControl : public Behaviour {
public:
    float alpha = 1.0f;  // written by the portal ceremony and the voice progression

    static void describe(TypeBuilder<ChakraControl>& t) { t.field("alpha", &ChakraControl::alpha); }

protected:
    void update() override;

private:
    std::vector<ParticleSystemRenderer*> renderers_;  // this frame's lookup, kept to spare the allocation
};
