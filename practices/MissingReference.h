#pragma once

#include <string_view>

class Component;

// Logs the one error line for a required scene reference that is not set:
// "<object path>: <component>.<field> is not set; the component does nothing".
void logMissingReference(const Component& component, std::string_view componentName, std::string_view field);
