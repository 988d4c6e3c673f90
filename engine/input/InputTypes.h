#pragma once

class TypeRegistry;

// Registers the input components and records with the registry.
void registerInputTypes(TypeRegistry& registry);
