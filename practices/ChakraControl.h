#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystemRenderer.h"

// One chakra's look: `alpha` (used clamped into 0..1) is the brightness and opacity of every particle
// renderer on the active objects of the chakra's hierarchy, each frame. The hierarchy's renderers, active
// or not, are found once and again only after components were added to the scene; each frame colours
// those on active objects. Each renderer is coloured through its own material copy, so chakras sharing a
// material stay independent.
class ChakraControl : public Behaviour {
public:
    float alpha = 1.0f;  // written by the portal ceremony and the voice progression

    static void describe(TypeBuilder<ChakraControl>& t) { t.field("alpha", &ChakraControl::alpha); }

protected:
    void update() override;

private:
    void findRenderers(const Transform& at);

    std::vector<Ref<ParticleSystemRenderer>> renderers_;  // the hierarchy's, in order, active or not
    std::uint64_t foundAt_ = 0;                           // the scene's serial when they were found
    bool found_ = false;
};
