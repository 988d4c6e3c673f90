/*
 * Checks the targets of all set entries up front, then plays them through one cursor, next_, that
 * only moves forward. An entry is therefore tried once, and a failed write is not repeated in a
 * later frame. Failures go to the timeline and into failed_, so the run carries on and its caller
 * can ask afterwards.
 */
#include "app/SetScript.h"

#include "app/SceneRefResolver.h"
#include "app/SessionReader.h"
#include "app/SessionTarget.h"
#include "app/TimelineSink.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/World.h"

SetScript::SetScript(const Session& session, const TypeRegistry& registry)
    : session_(session), registry_(registry) {
    for (size_t i = 0; i < session.sets.size(); ++i)
        SessionTarget::validate(session.sets[i].target, registry, session.file,
                                SessionReader::entry("set", i));
}

void SetScript::apply(World& world, double now, TimelineSink& timeline) {
    // The walk stops at the first entry not yet due, so the session's sets have to be sorted by t.
    // The 1e-9 lets an entry at 1.0 run in a frame whose summed time is a hair below 1.0.
    while (next_ < session_.sets.size() && session_.sets[next_].t <= now + 1e-9)
        write(world, session_.sets[next_++], now, timeline);
}

void SetScript::write(World& world, const Session::Set& set, double now, TimelineSink& timeline) {
    Scene& scene = *world.scenes().activeScene();
    SceneRefResolver refs(scene);
    ReadContext ctx(registry_, session_.file, &refs, world.service<AssetStore>());
    SessionTarget target(set.target, registry_);
    std::string what = target.name();
    try {
        if (target.isStatic()) {
            target.staticInfo()->read(set.value, ctx);
        } else {
            // Thrown into the catch below, so a missing object is reported in the same way as a
            // value that does not fit.
            if (target.resolve(&scene) != SessionTarget::State::Found)
                throw LoadError("no " + set.target.component + " on an object '" + set.target.object + "'");
            target.field()->read(target.owner(), set.value, ctx);
        }
        timeline.event(now, "set " + what + " = " + set.value.dump());
    } catch (const LoadError& err) {
        timeline.event(now, "FAILED set " + what + ": " + err.what());
        failed_ = true;
    }
}
