#include "app/Expectation.h"

#include <cmath>

#include "engine/assets/SceneInspector.h"
#include "engine/core/Format.h"
#include "engine/core/World.h"

namespace {

bool equalJson(const Json& want, const Json& seen, double tolerance) {
    if (want.is_number() && seen.is_number())
        return std::fabs(want.get<double>() - seen.get<double>()) <= tolerance;
    if (want.is_array() && seen.is_array()) {
        if (want.size() != seen.size()) return false;
        for (size_t i = 0; i < want.size(); ++i)
            if (!equalJson(want[i], seen[i], tolerance)) return false;
        return true;
    }
    if (want.is_object() && seen.is_object()) {
        if (want.size() != seen.size()) return false;
        for (const auto& [k, v] : want.items())
            if (!seen.contains(k) || !equalJson(v, seen[k], tolerance)) return false;
        return true;
    }
    return want == seen;
}

SessionTarget validated(const Session::Target& target, const TypeRegistry& registry, const std::string& file,
                        const std::string& where) {
    // Validating inside the initializer of target_ makes a bad entry throw before the Expectation
    // exists.
    SessionTarget::validate(target, registry, file, where);
    return SessionTarget(target, registry);
}

}  // namespace

Expectation::Expectation(const Session::Expect& expect, const TypeRegistry& registry, const std::string& file,
                         const std::string& where)
    : expect_(expect), registry_(registry), target_(validated(expect.target, registry, file, where)) {
}

bool Expectation::check(World& world, const std::vector<LogLine>& lines, double now) {
    // Set whatever the outcome, so that due() does not offer this entry again.
    checked_ = true;
    const Session::Expect& e = expect_;
    std::string when = e.t ? " at " + formatFixed(*e.t, 3) : "";
    std::string desc, seen;
    bool ok = false;
    // The target's value now, or what kept it from being read.
    PathRefWriter refs(registry_);
    WriteContext ctx{registry_, &refs};
    SessionTarget::State state = SessionTarget::State::Found;
    Json value;
    // Log and scene expectations have no target to resolve, so state keeps its initial value for
    // them and goes unused.
    if (e.kind == Session::ExpectKind::Active || e.kind == Session::ExpectKind::Value) {
        state = target_.resolve(world.scenes().activeScene());
        if (state == SessionTarget::State::Found) value = target_.read(ctx);
    }
    const bool found = state == SessionTarget::State::Found;
    switch (e.kind) {
        case Session::ExpectKind::Log: {
            int n = 0;
            // Both time limits are inclusive: a line logged exactly at after or before counts.
            for (const LogLine& l : lines)
                if (l.text.find(e.log) != std::string::npos && (!e.after || l.time >= *e.after) &&
                    (!e.before || l.time <= *e.before))
                    ++n;
            desc = "log \"" + e.log + "\"" + (e.count ? " count " + std::to_string(*e.count) : "") +
                   (e.after ? " after " + formatFixed(*e.after, 3) : "") +
                   (e.before ? " before " + formatFixed(*e.before, 3) : "");
            seen = std::to_string(n) + " lines";
            // A count must match exactly, so 0 demands that no line contains the text. Without a
            // count, one line is enough.
            ok = e.count ? n == *e.count : n > 0;
            break;
        }
        case Session::ExpectKind::SceneIndex: {
            Scene* scene = world.scenes().activeScene();
            // With no active scene the index is -1, which no expectation can ask for because the
            // session reader refuses negative ones.
            int index = scene ? scene->buildIndex() : -1;
            desc = "scene " + std::to_string(e.scene) + when;
            seen = std::to_string(index);
            ok = index == e.scene;
            break;
        }
        case Session::ExpectKind::Active: {
            // A target that cannot be found counts as not active, so expecting false holds for it,
            // and the seen text gives the reason.
            bool active = found && value.is_boolean() && value.get<bool>();
            desc = target_.name() + " active " + (*e.active ? "true" : "false") + when;
            seen = found ? (active ? "active" : "inactive") : target_.problem(state);
            ok = active == *e.active;
            break;
        }
        case Session::ExpectKind::Value: {
            desc = target_.name() + when;
            seen = found ? value.dump() : target_.problem(state);
            ok = found;
            if (ok && e.equals) {
                desc += " equals " + e.equals->dump();
                ok = equalJson(*e.equals, value, e.tolerance);
            }
            if (ok && (e.min || e.max)) {
                // A limit on a value that is not a number fails the expectation; it is not
                // skipped.
                if (!value.is_number()) {
                    ok = false;
                } else {
                    double v = value.get<double>();
                    // The small margin keeps a value that sits on the limit from failing through
                    // rounding.
                    if (e.min) ok = ok && v >= *e.min - 1e-9;
                    if (e.max) ok = ok && v <= *e.max + 1e-9;
                }
            }
            // The limits are added to the text apart from their checks, so the result line names
            // them even when an earlier check has failed.
            if (e.min) desc += " min " + Json(*e.min).dump();
            if (e.max) desc += " max " + Json(*e.max).dump();
            if (e.contains) {
                desc += " contains \"" + *e.contains + "\"";
                ok = ok && value.is_string() &&
                     value.get<std::string>().find(*e.contains) != std::string::npos;
            }
            break;
        }
    }
    result_ =
        (ok ? "ok     " : "FAILED ") + desc + " (seen " + seen + ", checked at " + formatFixed(now, 3) + ")";
    return ok;
}
