#pragma once

#include <string>

#include "engine/assets/Json.h"
#include "engine/core/ProjectSettings.h"

// Reads content/project.json: build list, layers, tags, fixed step, layer collisions, display loaders.
// Errors throw LoadError naming the file and the field.
class TypeRegistry;
ProjectSettings readProjectSettings(const Json& doc, const std::string& fileName,
                                    const TypeRegistry& registry);
