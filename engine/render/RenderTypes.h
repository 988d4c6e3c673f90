#pragma once

class TypeRegistry;

// Registers the rendering assets (Material, Mesh) and components (MeshRenderer, ParticleSystem,
// ParticleSystemRenderer).
void registerRenderTypes(TypeRegistry& registry);
