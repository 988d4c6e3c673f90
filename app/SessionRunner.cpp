#include "app/SessionRunner.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "app/Session.h"
#include "app/Snapshots.h"
#include "app/Startup.h"
#include "app/TextTimeline.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ContentPaths.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/SceneInspector.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Microphone.h"
#include "engine/audio/SimulatedCapture.h"
#include "engine/core/Format.h"
#include "engine/core/SimulatedClock.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/render/RenderService.h"

namespace {

std::string stamp(double t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "[%9.3f] ", t);
    return buf;
}

// Every log line goes to the timeline, also those written while the log is off.
class TimelineSink : public LogSink {
public:
    explicit TimelineSink(std::ostream& out) : out_(out) {}
    void write(const LogLine& line) override {
        out_ << stamp(line.time) << logLevelName(line.level) << (line.dropped ? " (log off)" : "") << ": "
             << line.text << "\n";
        lines.push_back(line);
    }
    std::vector<LogLine> lines;

private:
    std::ostream& out_;
};

// Resolves {"ref": "path"} in set values against the live scene.
class SceneRefs : public RefResolver {
public:
    explicit SceneRefs(Scene& scene) : scene_(scene) {}
    Object* resolve(const Json& spec, const RefQuery& query, ReadContext& ctx) override {
        if (spec.is_null()) return nullptr;
        if (!spec.is_object() || !spec.contains("ref") || !spec["ref"].is_string())
            ctx.expected("a reference {\"ref\": object path}", spec);
        SceneObject* obj = scene_.find(spec["ref"].get<std::string>());
        if (!obj) ctx.fail("no object '" + spec["ref"].get<std::string>() + "' in the scene");
        if (query.wantsObject) return obj;
        for (const auto& c : obj->components())
            if (query.accepts(c.get())) return c.get();
        ctx.fail("object '" + obj->path() + "' has no component " + query.typeName);
    }

private:
    Scene& scene_;
};

struct Reading {
    bool found = false;
    Json value;
    std::string problem;
};

class Run {
public:
    Run(const Session& session, World& world, TypeRegistry& registry, std::ostream& out)
        : s_(session), world_(world), registry_(registry), out_(out) {}

    bool failed = false;

    void validate() {
        auto check = [&](const Session::Target& t, const std::string& where) {
            if (!t.staticName.empty()) {
                if (!registry_.findStatic(t.staticName))
                    throw LoadError(s_.file + ": " + where + ": no run-wide static '" + t.staticName + "'");
                return;
            }
            if (t.component.empty()) return;
            const TypeInfo* type = registry_.find(t.component);
            if (!type || type->kind != TypeKind::Component)
                throw LoadError(s_.file + ": " + where + ": unknown component type '" + t.component + "'");
            if (!t.field.empty() && !type->field(t.field))
                throw LoadError(s_.file + ": " + where + ": " + t.component + " has no field '" + t.field +
                                "'");
        };
        for (size_t i = 0; i < s_.sets.size(); ++i) {
            const auto& e = s_.sets[i];
            check(Session::Target{e.object, e.component, e.field, e.staticName},
                  "set[" + std::to_string(i) + "]");
        }
        for (size_t i = 0; i < s_.watches.size(); ++i)
            check(s_.watches[i].target, "watch[" + std::to_string(i) + "]");
        for (size_t i = 0; i < s_.expects.size(); ++i)
            check(s_.expects[i].target, "expect[" + std::to_string(i) + "]");
    }

    // Before the frame's moments: tracks and scripted field writes (input and tracking step).
    void beforeFrame() {
        const double now = world_.time().timeAsDouble();
        Scene* scene = world_.scenes().activeScene();
        if (!scene) return;
        for (const auto& track : s_.tracks)
            applyTrack(*scene, track, now);
        while (nextSet_ < s_.sets.size() && s_.sets[nextSet_].t <= now + 1e-9)
            applySet(*scene, s_.sets[nextSet_++], now);
        while (nextSound_ < s_.microphone.size() && s_.microphone[nextSound_].t <= now + 1e-9)
            out_ << stamp(now) << "microphone " << s_.microphone[nextSound_++].value["wav"].get<std::string>()
                 << "\n";
    }

    // Each microphone entry's sound file (a content path), loaded now and played into the simulated
    // microphone from its time on.
    void scheduleMicrophone() {
        if (s_.microphone.empty()) return;
        auto* microphone = world_.service<Microphone>();
        auto* simulated = microphone ? dynamic_cast<SimulatedCapture*>(&microphone->backend()) : nullptr;
        if (!simulated) throw LoadError(s_.file + ": microphone: this run has no simulated microphone");
        for (size_t i = 0; i < s_.microphone.size(); ++i) {
            const std::string where = s_.file + ": microphone[" + std::to_string(i) + "].wav: ";
            const Json& wav = s_.microphone[i].value["wav"];
            if (!wav.is_string()) throw LoadError(where + "expected the content path of a sound file");
            AudioClip* clip = nullptr;
            try {
                clip = world_.service<AssetStore>()->load<AudioClip>(wav.get<std::string>());
            } catch (const LoadError& e) {
                throw LoadError(where + e.what());
            }
            if (!clip) throw LoadError(where + "not a sound file");
            simulated->play(SimulatedCapture::kDefaultDevice, *clip, s_.microphone[i].t);
        }
    }

    // After the frame: scene loads, watches, timed expectations.
    void afterFrame() {
        const double now = world_.time().timeAsDouble();
        Scene* scene = world_.scenes().activeScene();
        if (scene != lastScene_) {
            lastScene_ = scene;
            if (scene)
                out_ << stamp(now) << "scene " << scene->name() << " (index " << scene->buildIndex() << ")\n";
        }
        texts_.update(scene, [&](const std::string& event) { out_ << stamp(now) << event << "\n"; });
        for (size_t i = 0; i < s_.watches.size(); ++i)
            watch(i, now);
        for (size_t i = 0; i < s_.expects.size(); ++i)
            if (s_.expects[i].t && !checked_[i] && *s_.expects[i].t <= now + 1e-9) check(i, now);
    }

    void finish() {
        const double now = world_.time().timeAsDouble();
        for (size_t i = 0; i < s_.expects.size(); ++i)
            if (!checked_[i]) check(i, now);
        for (const auto& r : results_)
            out_ << r << "\n";
    }

    void begin(const std::vector<LogLine>* lines) {
        lines_ = lines;
        checked_.assign(s_.expects.size(), false);
        lastWatch_.assign(s_.watches.size(), "");
        nextWatchAt_.assign(s_.watches.size(), 0.0);
        lastScene_ = world_.scenes().activeScene();
    }

private:
    void applyTrack(Scene& scene, const Session::Track& track, double now) {
        SceneObject* obj = scene.find(track.object);
        if (!obj || track.keys.empty()) return;
        const auto& keys = track.keys;
        size_t i = 0;
        while (i + 1 < keys.size() && keys[i + 1].t <= now)
            ++i;
        const Session::Key& a = keys[i];
        const Session::Key& b = i + 1 < keys.size() ? keys[i + 1] : keys[i];
        float f = b.t > a.t ? static_cast<float>(std::clamp((now - a.t) / (b.t - a.t), 0.0, 1.0)) : 0.0f;
        Transform& t = obj->transform();
        if (a.position) t.setPosition(b.position ? glm::mix(*a.position, *b.position, f) : *a.position);
        if (a.rotation) t.setRotation(b.rotation ? slerp(*a.rotation, *b.rotation, f) : *a.rotation);
    }

    void applySet(Scene& scene, const Session::Set& e, double now) {
        SceneRefs refs(scene);
        ReadContext ctx(registry_, s_.file, &refs, world_.service<AssetStore>());
        std::string what = e.staticName.empty() ? e.object + "." + e.component + "." + e.field : e.staticName;
        try {
            if (!e.staticName.empty()) {
                registry_.findStatic(e.staticName)->read(e.value, ctx);
            } else {
                Component* c = findComponent(scene, e.object, e.component);
                if (!c) throw LoadError("no " + e.component + " on an object '" + e.object + "'");
                const TypeInfo* type = registry_.find(e.component);
                type->field(e.field)->read(type->fromObject(c), e.value, ctx);
            }
            out_ << stamp(now) << "set " << what << " = " << e.value.dump() << "\n";
        } catch (const LoadError& err) {
            out_ << stamp(now) << "FAILED set " << what << ": " << err.what() << "\n";
            failed = true;
        }
    }

    Component* findComponent(Scene& scene, const std::string& object, const std::string& component) {
        SceneObject* obj = scene.find(object);
        const TypeInfo* type = registry_.find(component);
        if (!obj || !type) return nullptr;
        for (const auto& c : obj->components())
            if (type->fromObject(c.get())) return c.get();
        return nullptr;
    }

    Reading read(const Session::Target& t) {
        Reading r;
        PathRefWriter refs(registry_);
        WriteContext ctx{registry_, &refs};
        if (!t.staticName.empty()) {
            r.found = true;
            r.value = registry_.findStatic(t.staticName)->write(ctx);
            return r;
        }
        Scene* scene = world_.scenes().activeScene();
        SceneObject* obj = scene ? scene->find(t.object) : nullptr;
        if (!obj) {
            r.problem = "no object '" + t.object + "'";
            return r;
        }
        if (t.component.empty()) {
            r.found = true;
            r.value = obj->activeInHierarchy();
            return r;
        }
        Component* c = findComponent(*scene, t.object, t.component);
        if (!c) {
            r.problem = "no " + t.component + " on '" + t.object + "'";
            return r;
        }
        const TypeInfo* type = registry_.find(t.component);
        r.found = true;
        r.value = type->field(t.field)->write(type->fromObject(c), ctx);
        return r;
    }

    static std::string name(const Session::Target& t) {
        if (!t.staticName.empty()) return t.staticName;
        return t.component.empty() ? t.object : t.object + "." + t.component + "." + t.field;
    }

    void watch(size_t i, double now) {
        const Session::Watch& w = s_.watches[i];
        Reading r = read(w.target);
        std::string text = r.found ? r.value.dump() : "(" + r.problem + ")";
        bool due = w.every > 0.0 ? now + 1e-9 >= nextWatchAt_[i] : text != lastWatch_[i];
        if (!due) return;
        if (w.every > 0.0)
            while (nextWatchAt_[i] <= now + 1e-9)
                nextWatchAt_[i] += w.every;
        lastWatch_[i] = text;
        out_ << stamp(now) << "watch " << name(w.target) << " = " << text << "\n";
    }

    static bool equalJson(const Json& want, const Json& seen, double tolerance) {
        if (want.is_number() && seen.is_number())
            return std::fabs(want.get<double>() - seen.get<double>()) <= tolerance;
        if (want.is_array() && seen.is_array()) {
            if (want.size() != seen.size()) return false;
            for (size_t i = 0; i < want.size(); ++i)
                if (!equalJson(want[i], seen[i], tolerance)) return false;
            return true;
        }
        return want == seen;
    }

    void check(size_t i, double now) {
        checked_[i] = true;
        const Session::Expect& e = s_.expects[i];
        std::string when = e.t ? " at " + formatFixed(*e.t, 3) : "";
        std::string desc, seen;
        bool ok = false;
        switch (e.kind) {
            case Session::ExpectKind::Log: {
                int n = 0;
                if (lines_)
                    for (const LogLine& l : *lines_)
                        if (l.text.find(e.log) != std::string::npos && (!e.after || l.time >= *e.after) &&
                            (!e.before || l.time <= *e.before))
                            ++n;
                desc = "log \"" + e.log + "\"" + (e.count ? " count " + std::to_string(*e.count) : "") +
                       (e.after ? " after " + formatFixed(*e.after, 3) : "") +
                       (e.before ? " before " + formatFixed(*e.before, 3) : "");
                seen = std::to_string(n) + " lines";
                ok = e.count ? n == *e.count : n > 0;
                break;
            }
            case Session::ExpectKind::SceneIndex: {
                Scene* scene = world_.scenes().activeScene();
                int index = scene ? scene->buildIndex() : -1;
                desc = "scene " + std::to_string(e.scene) + when;
                seen = std::to_string(index);
                ok = index == e.scene;
                break;
            }
            case Session::ExpectKind::Active: {
                Reading r = read(e.target);
                bool active = r.found && r.value.is_boolean() && r.value.get<bool>();
                desc = name(e.target) + " active " + (*e.active ? "true" : "false") + when;
                seen = r.found ? (active ? "active" : "inactive") : r.problem;
                ok = active == *e.active;
                break;
            }
            case Session::ExpectKind::Value: {
                Reading r = read(e.target);
                desc = name(e.target) + when;
                seen = r.found ? r.value.dump() : r.problem;
                ok = r.found;
                if (ok && e.equals) {
                    desc += " equals " + e.equals->dump();
                    ok = equalJson(*e.equals, r.value, e.tolerance);
                }
                if (ok && (e.min || e.max)) {
                    if (!r.value.is_number()) {
                        ok = false;
                    } else {
                        double v = r.value.get<double>();
                        if (e.min) ok = ok && v >= *e.min - 1e-9;
                        if (e.max) ok = ok && v <= *e.max + 1e-9;
                    }
                }
                if (e.min) desc += " min " + Json(*e.min).dump();
                if (e.max) desc += " max " + Json(*e.max).dump();
                if (e.contains) {
                    desc += " contains \"" + *e.contains + "\"";
                    ok = ok && r.value.is_string() &&
                         r.value.get<std::string>().find(*e.contains) != std::string::npos;
                }
                break;
            }
        }
        if (!ok) failed = true;
        results_.push_back((ok ? "ok     " : "FAILED ") + desc + " (seen " + seen + ", checked at " +
                           formatFixed(now, 3) + ")");
    }

    const Session& s_;
    World& world_;
    TypeRegistry& registry_;
    std::ostream& out_;
    size_t nextSet_ = 0;
    size_t nextSound_ = 0;
    std::vector<bool> checked_;
    std::vector<std::string> lastWatch_;
    std::vector<double> nextWatchAt_;
    std::vector<std::string> results_;
    const std::vector<LogLine>* lines_ = nullptr;
    Scene* lastScene_ = nullptr;
    TextTimeline texts_;
};

}  // namespace

int SessionRunner::run(const std::string& sessionFile) {
    Session session;
    Snapshots snapshots;
    try {
        Json doc = readJsonFile(sessionFile, sessionFile);
        session = Session::parse(doc, sessionFile);
        snapshots = Snapshots::parse(doc, sessionFile, snapshotEvery_, session.duration);
    } catch (const LoadError& e) {
        err_ << "stillroom: " << e.what() << "\n";
        return 2;
    }
    // Gaze scripts need the gaze reticle.
    if (!session.gaze.empty()) {
        err_ << "stillroom: " << sessionFile << ": gaze: this build has no gaze reticle to point\n";
        return 2;
    }

    std::unique_ptr<World> owned;
    try {
        StartOptions start;
        start.content = contentRoot_;
        start.clock = std::make_unique<SimulatedClock>(session.fps);
        // Snapshots are drawn offscreen, only in the frames they fall due in.
        if (!snapshots.empty()) {
            start.backends.renderer = Backend::Real;
            start.render.drawEveryFrame = false;
        }
        owned = startWorld(std::move(start));
    } catch (const LoadError& e) {
        err_ << "stillroom: " << e.what() << "\n";
        return 2;
    } catch (const std::runtime_error& e) {
        err_ << "stillroom: " << sessionFile << ": snapshots need OpenGL: " << e.what() << "\n";
        return 2;
    }
    World& world = *owned;
    TypeRegistry& registry = *world.service<TypeRegistry>();
    TimelineSink timeline(out_);
    world.log().addObserver(&timeline);
    try {
        Run run(session, world, registry, out_);
        run.validate();
        run.scheduleMicrophone();
        auto scene = SceneLoader(world).loadFile(session.scene);
        const auto& list = world.project().scenes;
        for (size_t i = 0; i < list.size(); ++i)
            if (ContentPaths(".").resolve(list[i]) == ContentPaths(".").resolve(session.scene))
                scene->setBuildIndex(static_cast<int>(i));
        world.scenes().setActiveScene(std::move(scene));
        run.begin(&timeline.lines);
        out_ << stamp(0.0) << "scene " << world.scenes().activeScene()->name() << " (index "
             << world.scenes().activeScene()->buildIndex() << ")\n";
        world.addFrameHook(FramePhase::Input, HookOrder::Tracking, [&](float) {
            run.beforeFrame();
            if (!snapshots.empty())
                snapshots.beforeFrame(world.time().timeAsDouble(), *world.service<RenderService>());
        });

        auto wallStart = std::chrono::steady_clock::now();
        auto lastReport = wallStart;
        bool reported = false;
        while (world.time().timeAsDouble() + 1e-9 < session.duration) {
            world.step();
            if (!snapshots.afterFrame(world.time().timeAsDouble(), out_)) run.failed = true;
            run.afterFrame();
            if (progress_ && (world.time().frameCount() & 63) == 0) {
                auto now = std::chrono::steady_clock::now();
                if (now - wallStart > std::chrono::seconds(3) && now - lastReport > std::chrono::seconds(2)) {
                    lastReport = now;
                    reported = true;
                    err_ << "\rstillroom: " << formatFixed(world.time().timeAsDouble(), 1) << " / "
                         << formatFixed(session.duration, 1) << " s" << std::flush;
                }
            }
        }
        if (reported) err_ << "\n";
        run.finish();
        world.log().removeObserver(&timeline);
        world.scenes().unload();
        return run.failed ? 1 : 0;
    } catch (const LoadError& e) {
        world.log().removeObserver(&timeline);
        err_ << "stillroom: " << e.what() << "\n";
        return 2;
    }
}
