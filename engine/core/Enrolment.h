#pragma once

class Component;

// What a service offers the components that belong to it (colliders, cameras, renderers, audio sources,
// ...): a component enrols when it is enabled in the live scene and leaves when it is disabled or
// destroyed, so a service never searches the scene for its components.
class Enrolment {
public:
    virtual ~Enrolment() = default;
    virtual void enrol(Component& component) = 0;
    virtual void leave(Component& component) = 0;
};
