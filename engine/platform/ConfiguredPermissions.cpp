/*
 * Keeps granted permissions and configured answers in two separate sets. setAnswer therefore
 * grants nothing until request is called, and revoke leaves the answer in place, so a later
 * request can grant the permission again.
 */
#include "engine/platform/ConfiguredPermissions.h"

void ConfiguredPermissions::grant(std::string_view permission) {
    granted_.emplace(permission);
}

void ConfiguredPermissions::revoke(std::string_view permission) {
    if (auto it = granted_.find(permission); it != granted_.end()) granted_.erase(it);
}

void ConfiguredPermissions::setAnswer(std::string_view permission, Answer answer) {
    if (answer == Answer::Grant) {
        grantOnRequest_.emplace(permission);
    } else if (auto it = grantOnRequest_.find(permission); it != grantOnRequest_.end()) {
        grantOnRequest_.erase(it);
    }
}

bool ConfiguredPermissions::isGranted(std::string_view permission) const {
    return granted_.contains(permission);
}

void ConfiguredPermissions::request(std::string_view permission) {
    // Recorded before the answer is looked up, so refused and repeated requests are listed too.
    requests_.emplace_back(permission);
    if (grantOnRequest_.contains(permission)) grant(permission);
}
