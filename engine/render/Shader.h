#pragma once

#include <string>

#include "engine/assets/Asset.h"

// A drawing shader file, content/shaders/NAME.glsl, as a scene names it ("shaders/NAME.glsl"); a material
// made from it at run time draws with the shader NAME.
class Shader : public Asset {
public:
    std::string name;
};
