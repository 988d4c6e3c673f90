#pragma once

#include <filesystem>
#include <string>

class TypeRegistry;
class World;

// Installs into a world: the content root, the type registry (with the engine's own types), the asset
// store and the scene loader that serves loads by build index.
TypeRegistry& installAssets(World& world, const std::filesystem::path& contentRoot);

// Reads content/project.json (or another project file under the content root) into the world.
void loadProject(World& world, const std::string& contentPath = "project.json");
