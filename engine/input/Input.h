#pragma once

#include <string>
#include <string_view>
#include <vector>

class World;

// Polled input by name: axes (a float each) and buttons (held, went down this frame, went up this frame),
// the mouse buttons among them. A source feeds it in the input step of each frame (the desktop's mouse and
// keys, or a session's input entries); components read it by name in their moments. Axes hold their last
// value until the source writes another (mouse axes are written every frame, as that frame's motion).
// Presses last one frame: a button that goes down and up within one frame still reads as gone down.
// The standard names are there from the start; others are added by name (addAxis, addButton).
class Input {
public:
    static constexpr const char* kMouseX = "Mouse X";
    static constexpr const char* kMouseY = "Mouse Y";
    static constexpr const char* kHorizontal = "Horizontal";
    static constexpr const char* kVertical = "Vertical";
    static constexpr const char* kJump = "Jump";
    static constexpr int kMouseButtons = 3;  // 0 primary, 1 secondary, 2 middle

    // Without a world: frames are begun by hand (beginFrame). With one: at the start of each input step.
    Input() = default;
    explicit Input(World& world);

    // Adds a named input (nothing when the name is there already).
    void addAxis(std::string_view name);
    void addButton(std::string_view name);
    bool hasAxis(std::string_view name) const { return findAxis(name) != nullptr; }
    bool hasButton(std::string_view name) const { return findButton(name) != nullptr; }
    const std::vector<std::string>& axisNames() const { return axisNames_; }
    std::vector<std::string> buttonNames() const;  // the mouse buttons left out

    // Reading. A name that is not there reads 0 or false, with one error line per name in the world's log.
    float getAxis(std::string_view name) const;
    bool getButton(std::string_view name) const;      // held now
    bool getButtonDown(std::string_view name) const;  // went down this frame
    bool getButtonUp(std::string_view name) const;    // went up this frame
    bool getMouseButton(int button) const;
    bool getMouseButtonDown(int button) const;
    bool getMouseButtonUp(int button) const;

    // Feeding; false (and nothing changes) for a name that is not there or a mouse button out of range.
    bool setAxis(std::string_view name, float value);
    bool setButton(std::string_view name, bool down);
    bool setMouseButton(int button, bool down);

    // A new frame: the presses and releases of the last one end. Axes and held buttons stay.
    void beginFrame();

private:
    struct Axis {
        std::string name;
        float value = 0.0f;
    };
    struct Button {
        std::string name;
        bool held = false, wentDown = false, wentUp = false;
    };

    const Axis* findAxis(std::string_view name) const;
    const Button* findButton(std::string_view name) const;
    Button* findButton(std::string_view name);
    const Button* mouse(int button) const;
    void missing(const char* kind, std::string_view name) const;

    World* world_ = nullptr;
    std::vector<Axis> axes_{{kMouseX}, {kMouseY}, {kHorizontal}, {kVertical}};
    std::vector<std::string> axisNames_{kMouseX, kMouseY, kHorizontal, kVertical};
    std::vector<Button> buttons_{{kJump}};
    Button mouse_[kMouseButtons]{{"mouse 0"}, {"mouse 1"}, {"mouse 2"}};
    mutable std::vector<std::string> reported_;  // names read while not there, logged once each
};
