#pragma once

class TypeRegistry;

// Registers the rendering assets (Material, Mesh) and components (MeshRenderer, SkinnedMeshRenderer,
// ParticleSystem, ParticleSystemRenderer, ...).
void registerRenderTypes(TypeRegistry& registry);
