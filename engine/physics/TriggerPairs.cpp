/*
 * Turns each step's overlaps into enter, stay and exit messages by comparing them with the pairs
 * kept from the step before. update sorts the new list, merges it with current_, swaps it in and
 * only then sends, while forget and drop take one collider's pairs out of current_. Each pair
 * holds the lower serial first and current_ stays sorted by before; the merge and the binary
 * search both rest on this.
 */
#include "engine/physics/TriggerPairs.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

TriggerPairs::Pair TriggerPairs::ordered(Collider* a, Collider* b) {
    return a->serial() < b->serial() ? Pair{a, b} : Pair{b, a};
}

bool TriggerPairs::before(const Pair& x, const Pair& y) {
    if (x.a->serial() != y.a->serial()) return x.a->serial() < y.a->serial();
    return x.b->serial() < y.b->serial();
}

bool TriggerPairs::current(const Pair& p) const {
    auto it = std::lower_bound(current_.begin(), current_.end(), p, before);
    return it != current_.end() && it->a == p.a && it->b == p.b;
}

bool TriggerPairs::touching(const Collider& a, const Collider& b) const {
    return current(ordered(const_cast<Collider*>(&a), const_cast<Collider*>(&b)));
}

void TriggerPairs::update(const std::vector<std::pair<Collider*, Collider*>>& overlaps) {
    next_.clear();
    for (const auto& [a, b] : overlaps)
        next_.push_back(ordered(a, b));
    // std::unique removes only neighbours, so equal pairs must first be sorted together: with
    // serials, (5,2), (2,5), (2,3) ends as (2,3), (2,5).
    std::sort(next_.begin(), next_.end(), before);
    next_.erase(std::unique(next_.begin(), next_.end(),
                            [](const Pair& x, const Pair& y) { return x.a == y.a && x.b == y.b; }),
                next_.end());
    enters_.clear();
    stays_.clear();
    exits_.clear();
    size_t i = 0, j = 0;
    // Walks both sorted lists at once: with (1,2), (1,4) in current_ and (1,4), (2,3) in next_,
    // (1,2) exits, (1,4) stays and (2,3) enters.
    while (i < current_.size() || j < next_.size()) {
        if (j == next_.size() || (i < current_.size() && before(current_[i], next_[j]))) {
            exits_.push_back(current_[i++]);
        } else if (i == current_.size() || before(next_[j], current_[i])) {
            enters_.push_back(next_[j++]);
        } else {
            stays_.push_back(next_[j++]);
            ++i;
        }
    }
    // Swapped before anything is sent, so a handler that asks touching sees this step's pairs and
    // a forget made by a handler acts on them.
    current_.swap(next_);
    // A moment may end a pair (a collider switched off) before its turn comes: it is then skipped.
    for (const Pair& p : enters_)
        if (current(p)) send(Kind::Enter, p);
    for (const Pair& p : stays_)
        if (current(p)) send(Kind::Stay, p);
    for (const Pair& p : exits_)
        send(Kind::Exit, p);
}

void TriggerPairs::forget(const Collider& c, Rigidbody* body) {
    std::vector<Pair> ended;
    std::erase_if(current_, [&](const Pair& p) {
        if (p.a != &c && p.b != &c) return false;
        ended.push_back(p);
        return true;
    });
    // Sent from a local list after the removal, so touching no longer reports these pairs and a
    // handler may change current_ meanwhile.
    for (const Pair& p : ended)
        send(Kind::Exit, p, &c, body);
}

void TriggerPairs::drop(const Collider& c) {
    std::erase_if(current_, [&](const Pair& p) { return p.a == &c || p.b == &c; });
}

namespace {
void sendTo(SceneObject& object, int kind, Collider& other) {
    if (kind == 0)
        object.sendTriggerEnter(other);
    else if (kind == 1)
        object.sendTriggerStay(other);
    else
        object.sendTriggerExit(other);
}

// To the collider's object, and to its body's object when that is another one.
void deliver(int kind, Collider& self, Rigidbody* body, Collider& other) {
    SceneObject& own = self.gameObject();
    sendTo(own, kind, other);
    if (body && &body->gameObject() != &own) sendTo(body->gameObject(), kind, other);
}
}  // namespace

void TriggerPairs::send(Kind kind, const Pair& p, const Collider* leaving, Rigidbody* leavingBody) {
    const int k = static_cast<int>(kind);
    // For the collider that is leaving, the body comes from forget's caller instead of
    // attachedRigidbody().
    auto bodyOf = [&](Collider* c) { return c == leaving ? leavingBody : c->attachedRigidbody(); };
    Rigidbody* bodyB = bodyOf(p.b);
    deliver(k, *p.a, bodyOf(p.a), *p.b);
    deliver(k, *p.b, bodyB, *p.a);
}
