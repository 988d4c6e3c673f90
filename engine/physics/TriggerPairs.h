#pragma once

#include <utility>
#include <vector>

class Collider;
class Rigidbody;

// The pairs of colliders that overlap a trigger, from one physics step to the next. Each step sends
// triggerEnter for new pairs, then triggerStay for lasting ones, then triggerExit for ended ones, each to
// the components of both colliders' objects (and of the rigid body's object when a collider belongs to a
// body on another object), in the order of the pairs' colliders in the scene.
class TriggerPairs {
public:
    // This step's overlaps (a pair may come twice, in either order).
    void update(const std::vector<std::pair<Collider*, Collider*>>& overlaps);
    // A collider leaving the simulation (disabled, deactivated or destroyed): its pairs end now, with
    // their exits; body is the rigid body it moved with until now.
    void forget(const Collider& c, Rigidbody* body);
    // The same without the exits (the whole scene is going).
    void drop(const Collider& c);
    bool touching(const Collider& a, const Collider& b) const;

private:
    struct Pair {
        Collider* a;
        Collider* b;
    };
    enum class Kind { Enter, Stay, Exit };
    static Pair ordered(Collider* a, Collider* b);
    static bool before(const Pair& x, const Pair& y);
    bool current(const Pair& p) const;
    static void send(Kind kind, const Pair& p, const Collider* leaving = nullptr,
                     Rigidbody* leavingBody = nullptr);

    std::vector<Pair> current_;  // sorted by `before`
    std::vector<Pair> next_, enters_, stays_, exits_;
};
