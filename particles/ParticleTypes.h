#pragma once

class TypeRegistry;

// Registers the GPU particle field's components and records.
void registerParticleTypes(TypeRegistry& registry);
