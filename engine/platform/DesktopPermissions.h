#pragma once

#include "engine/platform/Permissions.h"

// The permissions of a desktop player: there are no run-time permissions to ask for, so every one counts as
// granted and a request has nothing to do.
class DesktopPermissions : public Permissions {
public:
    bool isGranted(std::string_view) const override { return true; }
    void request(std::string_view) override {}
};
