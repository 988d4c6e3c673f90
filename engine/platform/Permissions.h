#pragma once

#include <string_view>

// Run-time permissions of the application ("android.permission.RECORD_AUDIO", ...), asked and requested by
// name. A request only asks: the user answers it, maybe later, and the answer is read by asking again.
class Permissions {
public:
    virtual ~Permissions() = default;

    virtual bool isGranted(std::string_view permission) const = 0;
    virtual void request(std::string_view permission) = 0;
};
