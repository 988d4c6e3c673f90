#pragma once

#include <memory>

// Base of everything a Ref<T> can point to: scene objects, components and assets.
// Each object owns a small shared token that is emptied when the object is destroyed, so every
// Ref to it reads as empty from then on.
class Object {
public:
    Object() : token_(std::make_shared<Object*>(this)) {}
    virtual ~Object() { *token_ = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<Object*>& lifeToken() const { return token_; }
    // False once the object has been destroyed (it may still be in memory until the end of the frame).
    bool alive() const { return *token_ != nullptr; }

protected:
    // Empties every Ref to this object; the memory itself goes later.
    void markDestroyed() { *token_ = nullptr; }

private:
    std::shared_ptr<Object*> token_;
};
