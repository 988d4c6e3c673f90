/*
 * Ties each on-screen component class to the name string it is registered under in the type
 * registry.
 */
#include "engine/ui/UiTypes.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

void registerUiTypes(TypeRegistry& registry) {
    registry.component<Text>("Text");
    registry.component<Slider>("Slider");
    registry.component<Image>("Image");
    registry.component<Dropdown>("Dropdown");
    registry.component<CanvasGroup>("CanvasGroup");
}
