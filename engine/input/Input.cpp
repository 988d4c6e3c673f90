#include "engine/input/Input.h"

#include <algorithm>
#include <utility>

#include "engine/core/FrameHook.h"
#include "engine/core/World.h"

Input::Input(World& world) : world_(&world) {
    world.addFrameHook(FramePhase::Input, HookOrder::PolledInput, [this](float) { beginFrame(); });
}

void Input::addAxis(std::string_view name) {
    if (hasAxis(name)) return;
    axes_.push_back({std::string(name)});
    axisNames_.emplace_back(name);
}

void Input::addButton(std::string_view name) {
    if (!hasButton(name)) buttons_.push_back({std::string(name)});
}

std::vector<std::string> Input::buttonNames() const {
    std::vector<std::string> names;
    for (const Button& b : buttons_)
        names.push_back(b.name);
    return names;
}

const Input::Axis* Input::findAxis(std::string_view name) const {
    for (const Axis& a : axes_)
        if (a.name == name) return &a;
    return nullptr;
}

const Input::Button* Input::findButton(std::string_view name) const {
    for (const Button& b : buttons_)
        if (b.name == name) return &b;
    return nullptr;
}

Input::Button* Input::findButton(std::string_view name) {
    return const_cast<Button*>(std::as_const(*this).findButton(name));
}

const Input::Button* Input::mouse(int button) const {
    return button >= 0 && button < kMouseButtons ? &mouse_[button] : nullptr;
}

void Input::missing(const char* kind, std::string_view name) const {
    if (std::find(reported_.begin(), reported_.end(), name) != reported_.end()) return;
    reported_.emplace_back(name);
    if (world_) world_->log().error(std::string("Input: no ") + kind + " named '" + std::string(name) + "'");
}

float Input::getAxis(std::string_view name) const {
    if (const Axis* a = findAxis(name)) return a->value;
    missing("axis", name);
    return 0.0f;
}

bool Input::getButton(std::string_view name) const {
    if (const Button* b = findButton(name)) return b->held;
    missing("button", name);
    return false;
}

bool Input::getButtonDown(std::string_view name) const {
    if (const Button* b = findButton(name)) return b->wentDown;
    missing("button", name);
    return false;
}

bool Input::getButtonUp(std::string_view name) const {
    if (const Button* b = findButton(name)) return b->wentUp;
    missing("button", name);
    return false;
}

bool Input::getMouseButton(int button) const {
    const Button* b = mouse(button);
    return b && b->held;
}

bool Input::getMouseButtonDown(int button) const {
    const Button* b = mouse(button);
    return b && b->wentDown;
}

bool Input::getMouseButtonUp(int button) const {
    const Button* b = mouse(button);
    return b && b->wentUp;
}

bool Input::setAxis(std::string_view name, float value) {
    auto* a = const_cast<Axis*>(findAxis(name));
    if (!a) return false;
    a->value = value;
    return true;
}

namespace {
template <class B>
void press(B& b, bool down) {
    if (down && !b.held) b.wentDown = true;
    if (!down && b.held) b.wentUp = true;
    b.held = down;
}
}  // namespace

bool Input::setButton(std::string_view name, bool down) {
    Button* b = findButton(name);
    if (!b) return false;
    press(*b, down);
    return true;
}

bool Input::setMouseButton(int button, bool down) {
    if (!mouse(button)) return false;
    press(mouse_[button], down);
    return true;
}

void Input::beginFrame() {
    for (Button& b : buttons_)
        b.wentDown = b.wentUp = false;
    for (Button& b : mouse_)
        b.wentDown = b.wentUp = false;
}
