#pragma once

class TypeRegistry;

// Registers the on-screen components: Text, Slider, Image, Dropdown, CanvasGroup.
void registerUiTypes(TypeRegistry& registry);
