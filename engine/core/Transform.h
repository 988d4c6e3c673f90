#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

enum class Space { World, Self };

// Position, rotation and scale of a scene object within its parent; every object has exactly one.
class Transform : public Component {
public:
    // Local pose, relative to the parent.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }
    Vec3 localEulerAngles() const;
    void setLocalEulerAngles(Vec3 degrees);

    // World pose.
    Vec3 position() const;
    void setPosition(Vec3 p);
    Quat rotation() const;
    void setRotation(Quat q);
    Vec3 eulerAngles() const;
    void setEulerAngles(Vec3 degrees);
    Vec3 lossyScale() const;
    void setPositionAndRotation(Vec3 p, Quat q);

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }

    // Points take position, rotation and scale; directions rotation only; vectors rotation and scale.
    Vec3 transformPoint(Vec3 p) const;
    Vec3 transformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 transformVector(Vec3 v) const;
    Vec3 inverseTransformPoint(Vec3 p) const;
    Vec3 inverseTransformDirection(Vec3 d) const { return glm::inverse(rotation()) * d; }
    Vec3 inverseTransformVector(Vec3 v) const;
    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

    void translate(Vec3 delta, Space space = Space::Self);
    void rotate(Vec3 eulerDegrees, Space space = Space::Self);
    // Turns the forward axis toward the point, keeping up as close to worldUp as possible.
    void lookAt(Vec3 target, Vec3 worldUp = Vec3(0, 1, 0));
    void lookAt(const Transform& target, Vec3 worldUp = Vec3(0, 1, 0)) { lookAt(target.position(), worldUp); }

    // Hierarchy. With worldPositionStays the world pose is kept, otherwise the local pose.
    Transform* parent() const { return parent_; }
    void setParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const { return children_.at(static_cast<size_t>(index)); }
    // A child by name, or by a path of names ("Room/Ceiling").
    Transform* find(std::string_view path) const;
    Transform* root();
    bool isChildOf(const Transform& other) const;

private:
    friend class SceneObject;
    friend class Scene;
    void detach();

    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};
