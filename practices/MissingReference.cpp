/*
 * Writes the error through the component's own logger; the views become strings first so that +
 * can join them.
 */
#include "practices/MissingReference.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Logger.h"
#include "engine/core/SceneObject.h"

void logMissingReference(const Component& component, std::string_view componentName, std::string_view field) {
    component.log().error(component.gameObject().path() + ": " + std::string(componentName) + "." +
                          std::string(field) + " is not set; the component does nothing");
}
