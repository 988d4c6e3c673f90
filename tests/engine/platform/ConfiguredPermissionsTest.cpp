/*
 * Checks a permission store that a test sets up by hand. A permission is held through a direct
 * grant, or through a request whose configured answer is Grant, and requests are recorded in order
 * whatever their answer.
 */
#include "engine/platform/ConfiguredPermissions.h"

#include <gtest/gtest.h>

constexpr const char* recordAudio = "android.permission.RECORD_AUDIO";
constexpr const char* writeStorage = "android.permission.WRITE_EXTERNAL_STORAGE";

TEST(ConfiguredPermissionsTest, GrantedRefusedAndAnsweredAsConfigured) {
    ConfiguredPermissions permissions;
    permissions.grant(recordAudio);
    permissions.setAnswer(writeStorage, ConfiguredPermissions::Answer::Grant);

    EXPECT_TRUE(permissions.isGranted(recordAudio));
    EXPECT_FALSE(permissions.isGranted("android.permission.record_audio"));  // names are exact
    EXPECT_FALSE(permissions.isGranted(writeStorage));                       // until it is requested

    permissions.request(writeStorage);
    permissions.request("android.permission.CAMERA");  // never configured: refused
    EXPECT_TRUE(permissions.isGranted(writeStorage));
    EXPECT_FALSE(permissions.isGranted("android.permission.CAMERA"));
    EXPECT_EQ(permissions.requests(), (std::vector<std::string>{writeStorage, "android.permission.CAMERA"}));

    // Taken back, and refused when asked again.
    permissions.revoke(writeStorage);
    // Replaces the Grant answer set at the start, so the request that follows leaves the
    // permission revoked.
    permissions.setAnswer(writeStorage, ConfiguredPermissions::Answer::Refuse);
    permissions.request(writeStorage);
    EXPECT_FALSE(permissions.isGranted(writeStorage));
    // Revoking and refusing one permission must not disturb another.
    EXPECT_TRUE(permissions.isGranted(recordAudio));
}
