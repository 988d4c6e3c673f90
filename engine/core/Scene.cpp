/*
 * Runs the life cycle of a scene's objects and components: creation, waking, starting, per-frame
 * moments and destruction. Components join the moment lists first; refreshActivity then turns
 * changes of activity into awake, onEnable and onDisable calls. Enabling queues a start, and
 * visitMoment passes over a component until runStarts has started it. destroy only queues a
 * target, endFrame tears it down once due, and collectDestroyed frees the memory last, so the raw
 * pointers in the lists stay usable until then.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Enrolment.h"
#include "engine/core/World.h"

namespace {
// Slack for comparing due times held as doubles: at time 2.0 a target due at 2.0000005 goes, one
// due at 2.00001 waits.
constexpr double kDueEpsilon = 1e-6;

// The object and everything under it, parents before children, in child order.
void collectSubtree(SceneObject& root, std::vector<SceneObject*>& out) {
    out.push_back(&root);
    for (Transform* c : root.transform().children())
        collectSubtree(c->gameObject(), out);
}
}  // namespace

Scene::Scene(World& world, std::string name)
    : world_(world), name_(std::move(name)), sequences_(world.time(), world.log()) {
}

Scene::~Scene() {
    // Members die in reverse order, sequences_ before objects_, so the hooks must run here while
    // both still exist.
    unload();
}

SceneObject* Scene::createDormant(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject* obj = objects_.back().get();
    if (parent) {
        // Both ends of the link must agree: collectSubtree walks down through children_, path()
        // walks up through parent_.
        obj->transform().parent_ = parent;
        parent->children_.push_back(&obj->transform());
        obj->transform().changed();
    }
    return obj;
}

SceneObject* Scene::createObject(std::string name, Transform* parent) {
    SceneObject* obj = createDormant(std::move(name), parent);
    makeLive(*obj);
    return obj;
}

void Scene::makeLive(SceneObject& root) {
    std::vector<SceneObject*> order;
    collectSubtree(root, order);
    // The whole subtree is live and listed before anything wakes, so an awake can already find its
    // siblings and children by path.
    for (SceneObject* o : order) {
        // The components of a live object are in the lists already; a second entry would run their
        // moments twice a frame.
        if (o->live_) continue;
        o->live_ = true;
        for (auto& c : o->components_)
            for (auto& list : moments_)
                list.push_back(c.get());
    }
    refreshActivity(root);
}

void Scene::wakeHeld() {
    // Moved out first, so a root held by an awake during this loop waits for the next call.
    auto roots = std::move(held_);
    held_.clear();
    for (SceneObject* r : roots)
        if (!r->destroyed_) makeLive(*r);
}

// Does for one component what makeLive and wake do for a hierarchy. On an inactive object it only
// joins the lists, and its awake comes when the object is first activated.
void Scene::registerLive(Component& c) {
    for (auto& list : moments_)
        list.push_back(&c);
    if (c.object_->activeInHierarchy_) {
        c.awoken_ = true;
        guarded(c, "awake", [&] { c.awake(); });
        // Read again after awake, which may have disabled or destroyed the component or switched
        // the object off.
        if (c.enabledSelf() && c.object_->activeInHierarchy_ && !c.destroyed_) enableComponent(c);
    }
}

// Works in two passes: it writes the flags of the whole subtree, then wakes or puts to sleep the
// objects whose flag changed, parents first. Switching off a parent thus sleeps a child that was
// active, but not one that had already switched itself off.
void Scene::refreshActivity(SceneObject& root) {
    // Only the root's own change can switch a subtree off; listeners hear of it while it is still active.
    if (root.activeInHierarchy_) {
        Transform* p = root.transform().parent();
        bool parentActive = p ? p->gameObject().activeInHierarchy_ : true;
        if (!(root.activeSelf_ && root.live_ && !root.destroyed_ && parentActive))
            world_.objectDeactivating(root);
    }
    std::vector<std::pair<SceneObject*, bool>> changed;
    std::function<void(SceneObject&)> visit = [&](SceneObject& o) {
        Transform* p = o.transform().parent();
        bool parentActive = p ? p->gameObject().activeInHierarchy_ : true;
        bool now = o.activeSelf_ && o.live_ && !o.destroyed_ && parentActive;
        if (now != o.activeInHierarchy_) {
            o.activeInHierarchy_ = now;
            changed.emplace_back(&o, now);
        }
        for (Transform* c : o.transform().children())
            visit(c->gameObject());
    };
    visit(root);
    for (auto [obj, active] : changed) {
        if (active)
            wake(*obj);
        else
            sleep(*obj);
    }
}

void Scene::wake(SceneObject& obj) {
    // Indexed, with the size read each time, because awake may add components and move the
    // vector's storage. Those were woken by registerLive, and awoken_ and enabledCalled_ keep them
    // from waking twice.
    for (size_t i = 0; i < obj.components_.size(); ++i) {
        // A component woken earlier may have switched this object off again.
        if (!obj.activeInHierarchy_) return;
        Component& c = *obj.components_[i];
        if (c.destroyed_) continue;
        if (!c.awoken_) {
            c.awoken_ = true;
            guarded(c, "awake", [&] { c.awake(); });
        }
        if (c.enabledSelf() && obj.activeInHierarchy_ && !c.destroyed_) enableComponent(c);
    }
}

void Scene::sleep(SceneObject& obj) {
    for (size_t i = 0; i < obj.components_.size(); ++i) {
        Component& c = *obj.components_[i];
        disableComponent(c);
        // disableComponent leaves sequences alone, so they are stopped here, also for components
        // that were already disabled.
        sequences_.stopOwnedBy(&c);
    }
}

// enabledCalled_ pairs the hooks: onEnable can't run twice without an onDisable between. The
// component enrols before onEnable and leaves after onDisable, so both hooks run while it is
// enrolled.
void Scene::enableComponent(Component& c) {
    if (c.enabledCalled_) return;
    c.enabledCalled_ = true;
    if (Enrolment* service = c.enrolment()) {
        // Remembered so that leave goes to the service that took the component, whatever
        // enrolment() answers later.
        c.enrolledWith_ = service;
        service->enrol(c);
    }
    guarded(c, "onEnable", [&] { c.onEnable(); });
    queueStart(c);
}

void Scene::disableComponent(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    guarded(c, "onDisable", [&] { c.onDisable(); });
    if (Enrolment* service = c.enrolledWith_) {
        c.enrolledWith_ = nullptr;
        service->leave(c);
    }
}

void Scene::queueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    pendingStart_.push_back(&c);
}

void Scene::runStarts() {
    // The size is read each time, so components queued by a start are started in this same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        // Cleared even if the start is skipped below: a component disabled before its start leaves
        // the queue, and its next enable queues it again.
        c->startQueued_ = false;
        if (c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        guarded(*c, "start", [&] { c->start(); });
    }
    pendingStart_.clear();
}

void Scene::runMoment(Moment moment) {
    visitMoment(moment, [moment](Component& c) {
        if (moment == Moment::FixedUpdate)
            c.fixedUpdate();
        else if (moment == Moment::Update)
            c.update();
        else if (moment == Moment::LateUpdate)
            c.lateUpdate();
    });
}

void Scene::runCameraMoment(Moment moment, Camera& camera) {
    visitMoment(moment, [moment, &camera](Component& c) {
        if (moment == Moment::BeforeRender)
            c.beforeRender(camera);
        else
            c.afterRender(camera);
    });
}

void Scene::reportException(Component& c, const char* moment, const char* what) {
    std::string type = c.typeName().empty() ? std::string("component") : c.typeName();
    world_.log().error(c.gameObject().path() + " " + type + "." + moment + " threw: " + what);
}

std::vector<SceneObject*> Scene::rootObjects() const {
    std::vector<SceneObject*> roots;
    for (const auto& o : objects_)
        if (o->live_ && !o->destroyed_ && !o->transform().parent()) roots.push_back(o.get());
    return roots;
}

SceneObject* Scene::find(std::string_view path) const {
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    // "Room/Ceiling" splits into the root "Room" and the rest "Ceiling". If one root named "Room"
    // lacks that child, the loop tries the next root of that name.
    std::string_view first = path.substr(0, slash);
    for (const auto& o : objects_) {
        if (!o->live_ || o->destroyed_ || o->transform().parent() || o->name() != first) continue;
        if (slash == std::string_view::npos) return o.get();
        if (Transform* t = o->transform().find(path.substr(slash + 1))) return &t->gameObject();
    }
    if (slash != std::string_view::npos) return nullptr;
    // A plain name matches roots first; only then does the first object in creation order, at any
    // depth, count.
    for (const auto& o : objects_)
        if (o->live_ && !o->destroyed_ && o->name() == path) return o.get();
    return nullptr;
}

SceneObject* Scene::findActive(std::string_view name) const {
    // refreshActivity sets this flag only on live objects that aren't destroyed, so neither needs
    // a test here.
    for (const auto& o : objects_)
        if (o->activeInHierarchy_ && o->name() == name) return o.get();
    return nullptr;
}

SceneObject* Scene::findWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (o->activeInHierarchy_ && o->tag() == tag) return o.get();
    return nullptr;
}

std::vector<SceneObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    for (const auto& o : objects_)
        if (o->activeInHierarchy_ && o->tag() == tag) found.push_back(o.get());
    return found;
}

void Scene::destroy(Object& target, double delay) {
    if (auto* t = dynamic_cast<Transform*>(&target)) {
        world_.log().error(t->gameObject().path() + ": a transform cannot be destroyed on its own");
        return;
    }
    // The life token, not the pointer, is queued, as the target may be gone before its time. A
    // delay of 2 at time 5 is due at 7; a negative delay counts as 0.
    pendingDestroy_.push_back({target.lifeToken(), world_.time().timeAsDouble() + std::max(0.0, delay)});
}

void Scene::endFrame() {
    const double now = world_.time().timeAsDouble();
    bool again = true;
    while (again) {
        again = false;
        for (size_t i = 0; i < pendingDestroy_.size(); ++i) {
            if (pendingDestroy_[i].due > now + kDueEpsilon) continue;
            Object* target = *pendingDestroy_[i].target;
            // Erased before the hooks run, and the scan then restarts, because onDestroy may queue
            // more targets and change this vector. Those already due go in this same call.
            pendingDestroy_.erase(pendingDestroy_.begin() + static_cast<std::ptrdiff_t>(i));
            again = true;
            if (!target) break;
            if (auto* obj = dynamic_cast<SceneObject*>(target))
                destroyNow(*obj);
            else if (auto* c = dynamic_cast<Component*>(target))
                destroyComponentNow(*c);
            break;
        }
    }
    if (garbage_) collectDestroyed();
}

// Runs the hooks and marks the subtree, but leaves freeing to collectDestroyed, since lists and
// callers may still hold pointers. The subtree is collected before component code can change the
// hierarchy.
void Scene::destroyNow(SceneObject& obj) {
    if (obj.destroyed_) return;
    std::vector<SceneObject*> subtree;
    collectSubtree(obj, subtree);
    // Must come before refreshActivity, which reads destroyed_ to switch the subtree off. This way
    // every onDisable comes before the first onDestroy.
    for (SceneObject* o : subtree)
        o->destroyed_ = true;
    refreshActivity(obj);  // onDisable and sequence stops for whatever was active
    for (SceneObject* o : subtree)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            sequences_.stopOwnedBy(&c);
            // A component that never awoke gets no onDestroy. The flag is set before the call, so
            // destroying the component again from its own hook does nothing.
            if (c.awoken_ && !c.destroyed_) {
                c.destroyed_ = true;
                guarded(c, "onDestroy", [&] { c.onDestroy(); });
            }
            c.destroyed_ = true;
        }
    for (SceneObject* o : subtree) {
        for (auto& c : o->components_)
            c->markDestroyed();
        o->markDestroyed();
    }
    // The parent's child list holds plain pointers, so the link must go before the memory does.
    obj.transform().detach();
    std::erase(templates_, &obj);
    garbage_ = true;
}

void Scene::destroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    disableComponent(c);
    sequences_.stopOwnedBy(&c);
    c.destroyed_ = true;
    if (c.awoken_) guarded(c, "onDestroy", [&] { c.onDestroy(); });
    c.markDestroyed();
    garbage_ = true;
}

void Scene::collectDestroyed() {
    garbage_ = false;
    for (int m = 0; m < kMomentCount; ++m) {
        const std::uint32_t bit = momentBit(static_cast<Moment>(m));
        // A skipped component leaves only this moment's list and stays in the others.
        std::erase_if(moments_[m], [bit](Component* c) { return c->destroyed_ || (c->skipped_ & bit); });
    }
    std::erase_if(pendingStart_, [](Component* c) { return c->destroyed_; });
    // The raw pointer lists are purged above, since their tests read the components freed here.
    // Components of destroyed objects go with their owner in the last step.
    for (auto& o : objects_)
        if (!o->destroyed_) std::erase_if(o->components_, [](const auto& c) { return c->destroyed_; });
    std::erase_if(objects_, [](const auto& o) { return o->destroyed_; });
}

void Scene::unload() {
    // An unload called from a hook during this one returns at once.
    if (unloading_) return;
    unloading_ = true;
    for (SceneObject* root : rootObjects())
        destroyNow(*root);
    // Takes the roots that rootObjects leaves out because they aren't live, such as templates.
    for (const auto& o : objects_)
        if (!o->destroyed_ && !o->transform().parent()) destroyNow(*o);
    sequences_.stopAll();
    collectDestroyed();
    pendingDestroy_.clear();
    unloading_ = false;
}
