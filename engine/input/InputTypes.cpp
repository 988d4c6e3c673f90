#include "engine/input/InputTypes.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputBinding.h"

void registerInputTypes(TypeRegistry& registry) {
    registry.record<InputBinding>("InputBinding");
    registry.component<InputAction>("InputAction");
}
