/*
 * Checks the facts the library tells about its device and the header texts built from them. Some
 * tests use the shared current device, whose facts come from the device folder; others build a
 * device from given facts, an identifier and a library version, so that missing values can be
 * tried. The protocol preference and the switch for an unsupported service are shared by the
 * process, so the tests that change them put them back.
 */
#include "ludora/core/LDDevice.h"
#include "ludora/core/LDPreferences.h"
#include "ludora/host/base/SysDeviceFolder.h"
#include "ludora/host/device/SysDeviceFacts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

using namespace ludora;

TEST(LDDevice, ProtocolVersionIsTheSameForBothVariants) {
    EXPECT_EQ(LDGetProtocolVersionString(false), "4.10.16.1.3.10.4");
    EXPECT_EQ(LDGetProtocolVersionString(true), LDGetProtocolVersionString(false));
    auto prefs = LDPreferences::sharedPreferences();
    prefs->setUseTestProtocols(true);
    EXPECT_EQ(LDDevice::currentDevice()->protocolVersionHeader(), "4.10.16.1.3.10.4");
    // Put back for the tests that follow, as the preferences object is shared.
    prefs->setUseTestProtocols(false);
}

TEST(LDDevice, FactsComeFromTheDeviceFolder) {
    auto device = LDDevice::currentDevice();
    ASSERT_TRUE(device->deviceID());
    // The pattern is a random identifier in capitals: the third group starts with 4 for the
    // version, and the fourth with 8, 9, A or B for the variant.
    EXPECT_TRUE(std::regex_match(*device->deviceID(),
                                 std::regex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}")));
    // The same device answers the same identifier in every process.
    int error = -1;
    EXPECT_EQ(SysDeviceUUID(&error), *device->deviceID());
    EXPECT_EQ(error, 0);
    EXPECT_EQ(device->deviceName(), "Corvo Simulator");
    EXPECT_EQ(device->osVersion(), "11.0");
    EXPECT_TRUE(device->isArenetSupported());
    // Whole dictionaries are compared, so an extra key would fail the test just as a wrong number
    // would.
    EXPECT_EQ(device->screenCapabilities(), (SysDictionary{{LDScreenWidthKey, SysValue(320)},
                                                           {LDScreenHeightKey, SysValue(480)},
                                                           {LDScreenScaleKey, SysValue(1)}}));
}

TEST(LDDevice, TabletFactsAndMissingTexts) {
    // The build version is given as a number where text is expected. It is passed over and the
    // default 11A1 stays, rather than the number being turned into text.
    auto facts = SysDeviceFacts::fromDictionary(
        {{"tablet", SysValue(true)},
         {"screen", SysValue(SysDictionary{{"width", SysValue(1024)}, {"height", SysValue(768)}, {"scale", 2}})},
         {"productVersion", SysValue("")},
         {"buildVersion", SysValue(5)}});
    // The two missing values are the identifier and the library version, and they are treated
    // differently: the identifier stays absent, while the version becomes the word "Unknown" and
    // appears as such in the header.
    LDDevice device(facts, std::nullopt, std::nullopt);
    EXPECT_EQ(device.deviceName(), "Slatea Simulator");
    EXPECT_EQ(device.osVersion(), "Unknown");
    EXPECT_EQ(device.buildVersion(), "11A1");
    EXPECT_EQ(device.ludoraVersion(), "Unknown");
    EXPECT_FALSE(device.deviceID());
    EXPECT_EQ(device.screenCapabilities()->at(LDScreenScaleKey), SysValue(2));
    EXPECT_EQ(device.buildVersionHeader(), "Slatea Simulator; 11A1; Unknown");
}

TEST(LDDevice, UserAgents) {
    LDDevice device(SysDeviceFacts{}, "ID", "2.1");
    EXPECT_EQ(device.userAgentWithProcessNameProtocolVersion("Game", "9.9"),
              "Game/9.9 (Corvo Simulator; 11.0; 11A1; Ludora-2.1)");
    // A missing process name and protocol version are filled in from the device's own, so this
    // call and the plain user agent must agree.
    EXPECT_EQ(device.userAgentWithProcessNameProtocolVersion(std::nullopt, std::nullopt), device.userAgent());
    EXPECT_EQ(device.userAgent(),
              device.processNameHeader() + "/4.10.16.1.3.10.4 (Corvo Simulator; 11.0; 11A1; Ludora-2.1)");
    // The family is the name up to its first digit, and the number in brackets is what stands
    // between there and the first comma: "Slatea12,1,3" gives Slatea and 12. Without a comma the
    // number is 1, even for "Corvo42", which still loses its digits.
    const std::pair<const char*, const char*> stores[] = {
        {"Corvo Simulator", "Arenet-Corvo Simulator/11.0 (1)"},
        {"Corvo4,2", "Arenet-Corvo/11.0 (4)"},
        {"Slatea12,1,3", "Arenet-Slatea/11.0 (12)"},
        {"Corvo42", "Arenet-Corvo/11.0 (1)"},
    };
    for (const auto& [name, agent] : stores)
        EXPECT_EQ(LDDevice::storeUserAgentForDeviceName(name, "11.0"), agent) << name;
    EXPECT_EQ(device.storeUserAgent(), "Arenet-Corvo Simulator/11.0 (1)");
}

TEST(LDDevice, AProcessWithoutANameIsLudora) {
    // With this variable set, the main bundle may have a name of its own, and the fallback could
    // not be seen.
    if (std::getenv("LUDORA_MAIN_BUNDLE"))
        GTEST_SKIP() << "the main bundle is named from outside";
    // The test program's folder holds no information dictionary.
    EXPECT_EQ(LDDevice::currentDevice()->processNameHeader(), "Ludora");
}

TEST(LDDevice, TheServiceCanBeMadeUnsupportedForTests) {
    auto device = LDDevice::currentDevice();
    // The switch is static and reaches a device obtained before it was thrown. Left on, it would
    // make the test of the device's facts fail if that ran later in the same process.
    LDDevice::setArenetUnsupportedForTesting(true);
    EXPECT_FALSE(device->isArenetSupported());
    LDDevice::setArenetUnsupportedForTesting(false);
    EXPECT_TRUE(device->isArenetSupported());
}
