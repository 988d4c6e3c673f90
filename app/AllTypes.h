#pragma once

class TypeRegistry;

// Registers every component, record, enum and asset type of the program.
void registerAllTypes(TypeRegistry& registry);
