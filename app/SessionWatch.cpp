/*
 * Prints a watched value to the timeline, either at a fixed interval or when it changes. In both
 * modes update resolves the target, take brings the held value up to date, and print writes it and
 * records the state it printed. The next take compares against that record, so a true from take
 * must be followed by print.
 */
#include "app/SessionWatch.h"

#include "app/TimelineSink.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Scene.h"

namespace {
// Lets validation run inside the initializer list, so a bad name throws before the target is
// built.
SessionTarget validated(const Session::Target& target, const TypeRegistry& registry, const std::string& file,
                        const std::string& where) {
    SessionTarget::validate(target, registry, file, where);
    return SessionTarget(target, registry);
}
}  // namespace

SessionWatch::SessionWatch(const Session::Watch& watch, const TypeRegistry& registry, const std::string& file,
                           const std::string& where)
    : watch_(watch),
      registry_(registry),
      target_(validated(watch.target, registry, file, where)),
      refs_(registry) {
    // An activity target has neither a static nor a field, so value_ stays empty and active_ is
    // used instead.
    if (target_.isStatic())
        value_ = target_.staticInfo()->watch();
    else if (target_.field())
        value_ = target_.field()->watch();
}

// Takes the value now; true when it differs from the one printed last.
bool SessionWatch::take(SessionTarget::State state, WriteContext& ctx) {
    // A missing object or component is printed once, not in each frame, until the state changes.
    if (state != SessionTarget::State::Found) return !printed_ || printedState_ != state;
    bool changed = !printed_ || printedState_ != SessionTarget::State::Found;
    if (value_) {
        // refresh stands left of the || so that it runs even when changed is already true; print
        // would otherwise show an old value.
        changed = value_->refresh(target_.owner(), ctx) || changed;
    } else {
        bool active = target_.object()->activeInHierarchy();
        changed = changed || active != active_;
        active_ = active;
    }
    return changed;
}

void SessionWatch::print(SessionTarget::State state, WriteContext& ctx, double now, TimelineSink& timeline) {
    printed_ = true;
    printedState_ = state;
    std::string text;
    if (state != SessionTarget::State::Found)
        text = "(" + target_.problem(state) + ")";
    else if (value_)
        text = value_->json(ctx).dump();
    else
        text = active_ ? "true" : "false";
    timeline.event(now, "watch " + target_.name() + " = " + text);
}

void SessionWatch::update(Scene* scene, double now, TimelineSink& timeline) {
    WriteContext ctx{registry_, &refs_};
    if (watch_.every > 0.0) {
        if (now + 1e-9 < nextAt_) return;
        // Skips the times a long frame has passed, so it prints once: with every 0.5, nextAt_ 1.0
        // and now 2.3, nextAt_ becomes 2.5.
        while (nextAt_ <= now + 1e-9)
            nextAt_ += watch_.every;
        SessionTarget::State state = target_.resolve(scene);
        // The result does not matter here, but the call does: it refreshes the value that print
        // writes.
        take(state, ctx);
        print(state, ctx, now, timeline);
        return;
    }
    SessionTarget::State state = target_.resolve(scene);
    if (take(state, ctx)) print(state, ctx, now, timeline);
}
