#pragma once

#include <nlohmann/json.hpp>

// Scene, project and session files keep their keys in the order they are written.
using Json = nlohmann::ordered_json;
