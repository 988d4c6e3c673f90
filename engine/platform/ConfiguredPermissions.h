#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Permissions.h"

// Permissions decided by configuration, for a desktop run as an Android player (and its tests): each
// permission is granted or not as configured, and a request is answered with the configured answer (the
// user allowing or refusing). A permission never configured is not granted and a request for it is refused.
class ConfiguredPermissions : public Permissions {
public:
    enum class Answer { Refuse, Grant };

    // Granted from the start.
    void grant(std::string_view permission);
    // No longer granted (as when the user takes it back in the settings).
    void revoke(std::string_view permission);
    // What the user answers to a request for the permission.
    void setAnswer(std::string_view permission, Answer answer);

    // Every request so far, in order.
    const std::vector<std::string>& requests() const { return requests_; }

    bool isGranted(std::string_view permission) const override;
    void request(std::string_view permission) override;

private:
    std::set<std::string, std::less<>> granted_;
    std::set<std::string, std::less<>> grantOnRequest_;
    std::vector<std::string> requests_;
};
