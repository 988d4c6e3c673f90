#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"

// The dissolving effect of a beam. fadeOut() detaches the beam from whatever holds it (it stays where it
// is in the world), stops its particle systems and dissolves its line and meshes over fadeTime seconds:
// dissolve() runs from 0 to 1.
class DissolvingBeam : public Behaviour {
public:
    float fadeTime = 1.0f;

    void fadeOut();
    bool fading() const { return fading_; }
    // How far the dissolve has gone: 0 before the fade-out, 1 once fadeTime has passed.
    float dissolve() const { return dissolve_; }

    static void describe(TypeBuilder<DissolvingBeam>& t) {
        t.field("fadeTime", &DissolvingBeam::fadeTime).method("fadeOut", &DissolvingBeam::fadeOut);
    }

protected:
    void update() override;

private:
    bool fading_ = false;
    float dissolve_ = 0.0f;
};
