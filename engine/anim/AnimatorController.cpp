#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/GltfFile.h"
#include "engine/assets/CodecContext.h"
#include "engine/assets/ContentPaths.h"
#include "engine/assets/LoadError.h"

namespace {
struct Reader {
    const std::string& file;
    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        throw LoadError(file + ": " + where + ": " + what);
    }
    const Json& member(const Json& obj, const char* key, const std::string& where) const {
        if (!obj.contains(key)) fail(where, std::string("expected \"") + key + "\"");
        return obj[key];
    }
    std::string text(const Json& j, const std::string& where) const {
        if (!j.is_string()) fail(where, "expected a name, got " + describeJson(j));
        return j.get<std::string>();
    }
    void keys(const Json& obj, std::initializer_list<const char*> known, const std::string& where) const {
        if (!obj.is_object()) fail(where, "expected an object, got " + describeJson(obj));
        for (const auto& [k, v] : obj.items())
            if (std::none_of(known.begin(), known.end(), [&key = k](const char* n) { return key == n; }))
                fail(where + "." + k, "unknown key");
    }
};

int inputNumber(std::vector<std::string>& inputs, const std::string& name) {
    auto it = std::find(inputs.begin(), inputs.end(), name);
    if (it != inputs.end()) return static_cast<int>(it - inputs.begin());
    inputs.push_back(name);
    return static_cast<int>(inputs.size()) - 1;
}
}  // namespace

std::unique_ptr<AnimatorController> AnimatorController::fromJson(const Json& doc,
                                                                 const std::string& shownName,
                                                                 const ContentPaths& paths) {
    Reader r{shownName};
    r.keys(doc, {"avatar", "states", "transitions", "ik"}, "(top)");
    auto c = std::make_unique<AnimatorController>();

    const std::string avatar = r.text(r.member(doc, "avatar", "(top)"), "avatar");
    if (!avatar.ends_with(".gltf") && !avatar.ends_with(".glb"))
        r.fail("avatar", "expected a glTF file, got \"" + avatar + "\"");
    GltfFile file(paths, avatar);
    c->skeleton = Skeleton::fromGltf(file);
    for (int i = 0; i < static_cast<int>(file.model().animations.size()); ++i)
        c->clips.push_back(AnimationClip::fromGltf(file, i, c->skeleton));
    auto clipNamed = [&](const std::string& name, const std::string& where) {
        for (size_t i = 0; i < c->clips.size(); ++i)
            if (c->clips[i].name == name) return static_cast<int>(i);
        r.fail(where, "no animation '" + name + "' in " + avatar);
    };

    const Json& states = r.member(doc, "states", "(top)");
    if (!states.is_array() || states.empty()) r.fail("states", "expected a list of at least one state");
    for (size_t i = 0; i < states.size(); ++i) {
        const std::string where = "states[" + std::to_string(i) + "]";
        const Json& s = states[i];
        r.keys(s, {"name", "motions", "blend", "speed"}, where);
        State state;
        state.name = r.text(r.member(s, "name", where), where + ".name");
        for (const State& other : c->states)
            if (other.name == state.name)
                r.fail(where + ".name", "a second state named '" + state.name + "'");
        if (s.contains("speed")) {
            if (!s["speed"].is_number() || !std::isfinite(s["speed"].get<float>()))
                r.fail(where + ".speed", "expected a number");
            state.speed = s["speed"].get<float>();
        }
        if (s.contains("blend")) {
            const Json& b = s["blend"];
            if (!b.is_array() || b.empty() || b.size() > 2)
                r.fail(where + ".blend", "expected one or two float parameter names");
            for (size_t k = 0; k < b.size(); ++k)
                state.blend.push_back(inputNumber(c->floatInputs, r.text(b[k], where + ".blend")));
        }
        const Json& motions = r.member(s, "motions", where);
        if (!motions.is_array() || motions.empty()) r.fail(where + ".motions", "expected a list of motions");
        if (state.blend.empty() && motions.size() != 1)
            r.fail(where + ".motions", "a state without \"blend\" plays one motion");
        for (size_t k = 0; k < motions.size(); ++k) {
            const std::string mw = where + ".motions[" + std::to_string(k) + "]";
            const Json& m = motions[k];
            r.keys(m, {"clip", "at"}, mw);
            Motion motion;
            motion.clip = clipNamed(r.text(r.member(m, "clip", mw), mw + ".clip"), mw + ".clip");
            if (!state.blend.empty()) {
                const Json& at = r.member(m, "at", mw);
                if (!at.is_array() || at.size() != state.blend.size() ||
                    !std::all_of(at.begin(), at.end(), [](const Json& v) { return v.is_number(); }))
                    r.fail(mw + ".at", "expected " + std::to_string(state.blend.size()) + " numbers");
                motion.at.x = at[0].get<float>();
                if (at.size() > 1) motion.at.y = at[1].get<float>();
            }
            state.motions.push_back(motion);
        }
        c->states.push_back(std::move(state));
    }
    auto stateNamed = [&](const Json& j, const std::string& where) {
        const std::string name = r.text(j, where);
        for (size_t i = 0; i < c->states.size(); ++i)
            if (c->states[i].name == name) return static_cast<int>(i);
        r.fail(where, "no state named '" + name + "'");
    };

    if (doc.contains("transitions")) {
        const Json& list = doc["transitions"];
        if (!list.is_array()) r.fail("transitions", "expected a list");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string where = "transitions[" + std::to_string(i) + "]";
            const Json& t = list[i];
            r.keys(t, {"from", "to", "when", "duration"}, where);
            Transition tr;
            tr.from = stateNamed(r.member(t, "from", where), where + ".from");
            tr.to = stateNamed(r.member(t, "to", where), where + ".to");
            const Json& when = r.member(t, "when", where);
            if (!when.is_object() || when.empty())
                r.fail(where + ".when", "expected bool parameters and values");
            for (const auto& [name, v] : when.items()) {
                if (!v.is_boolean()) r.fail(where + ".when." + name, "expected true or false");
                tr.when.push_back({inputNumber(c->boolInputs, name), v.get<bool>()});
            }
            if (t.contains("duration")) {
                const Json& d = t["duration"];
                if (!d.is_number() || !(d.get<float>() >= 0.0f) || !std::isfinite(d.get<float>()))
                    r.fail(where + ".duration", "expected seconds from 0");
                tr.duration = d.get<float>();
            }
            c->transitions.push_back(std::move(tr));
        }
    }

    if (doc.contains("ik")) {
        const Json& ik = doc["ik"];
        if (!ik.is_object()) r.fail("ik", "expected an object of limb to its three joints");
        const std::pair<const char*, AvatarIKGoal> goals[] = {{"LeftFoot", AvatarIKGoal::LeftFoot},
                                                              {"RightFoot", AvatarIKGoal::RightFoot},
                                                              {"LeftHand", AvatarIKGoal::LeftHand},
                                                              {"RightHand", AvatarIKGoal::RightHand}};
        for (const auto& [name, joints] : ik.items()) {
            const std::string where = "ik." + name;
            auto g = std::find_if(std::begin(goals), std::end(goals),
                                  [&limb = name](const auto& p) { return limb == p.first; });
            if (g == std::end(goals)) r.fail(where, "expected LeftFoot, RightFoot, LeftHand or RightHand");
            if (!joints.is_array() || joints.size() != 3) r.fail(where, "expected three joint names");
            int j[3];
            for (int k = 0; k < 3; ++k) {
                const std::string name3 = r.text(joints[static_cast<size_t>(k)], where);
                j[k] = c->skeleton.find(name3);
                if (j[k] < 0) r.fail(where, "no joint '" + name3 + "' in " + avatar);
            }
            const auto& sj = c->skeleton.joints;
            if (sj[static_cast<size_t>(j[1])].parent != j[0] || sj[static_cast<size_t>(j[2])].parent != j[1])
                r.fail(where, "the three joints are not parent, child and grandchild");
            c->limbs.push_back({g->second, j[0], j[1], j[2]});
        }
    }
    return c;
}
