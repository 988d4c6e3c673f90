#pragma once

#include <memory>
#include <string>

#include "engine/assets/Json.h"
#include "engine/core/Scene.h"

class World;

// Scene files (content/scenes/*.json): objects, templates, components and their fields.
// Any error throws LoadError naming the file, the field path and what was expected.
class SceneLoader {
public:
    explicit SceneLoader(World& world) : world_(world) {}

    // With wake false the roots are held dormant until Scene::wakeHeld (loads by build index).
    std::unique_ptr<Scene> loadFile(const std::string& contentPath, bool wake = true);
    std::unique_ptr<Scene> loadJson(const Json& doc, const std::string& fileName, bool wake = true);
    std::unique_ptr<Scene> loadText(const std::string& text, const std::string& fileName);

private:
    World& world_;
};

// Parses JSON text; syntax errors throw LoadError with the line and column.
Json parseJsonText(const std::string& text, const std::string& fileName);
// Reads and parses a file by its real path.
Json readJsonFile(const std::string& path, const std::string& shownName);
