#pragma once

class TypeRegistry;

// Registers the meditation practices' components and their types.
void registerPracticeTypes(TypeRegistry& registry);
