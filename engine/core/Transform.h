#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

enum class Space { World, Self };

// Position, rotation and scale of a scene object within its parent; every object has exactly one.
// The world pose is cached and worked out again only after the local pose of this transform or of one
// of its ancestors has been written; changeCount() tells readers (physics, rendering) whether it moved.
class Transform : public Component {
public:
    // Local pose, relative to the parent.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);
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
    const Mat4& localToWorldMatrix() const { return world().matrix; }
    Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

    // Grows whenever the world pose may have changed: this transform's local pose or parent was written,
    // or an ancestor's. Equal counts mean an unchanged world pose.
    std::uint64_t changeCount() const { return world().stamp; }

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
    // Marks the local pose as written.
    void changed();

    struct WorldPose {
        Mat4 matrix{1.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scale{1.0f};
        std::uint64_t stamp = ~std::uint64_t(0);  // the change count it was worked out for
    };
    const WorldPose& world() const;

    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    std::uint64_t stamp_ = 0;  // when the local pose was last written (the scene's pose stamps)
    mutable WorldPose world_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};
