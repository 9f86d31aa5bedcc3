#include "ludora/core/LDWebRequestHeaders.h"
#include "ludora/core/LDDevice.h"
#include "ludora/core/LDPreferences.h"
#include "ludora/host/base/SysDeviceFolder.h"
#include "ludora/host/base/SysLocale.h"
#include "ludora/host/base/SysMutableURLRequest.h"
#include "ludora/host/base/SysPropertyList.h"
#include "ludora/host/base/SysString.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

using namespace ludora;

namespace {

class LDWebRequestHeadersTest : public testing::Test {
protected:
    std::optional<std::string> header(const char* name) const { return request.valueForHTTPHeaderField(name); }
    SysMutableURLRequest request{"https://pages.example/account"};
};

// A text whose host hash is `target`, found by trying suffixes.
std::string textHashing(bool (*wanted)(std::int32_t)) {
    for (int i = 0;; ++i) {
        std::string text = "G:" + std::to_string(i);
        if (wanted(static_cast<std::int32_t>(SysStringHash(text))))
            return text;
    }
}

} // namespace

TEST_F(LDWebRequestHeadersTest, PlayerAndToken) {
    setPlayerIDAuthToken(request, std::nullopt, std::nullopt);
    EXPECT_TRUE(request.allHTTPHeaderFields().empty());
    setPlayerIDAuthToken(request, "G:123", std::nullopt);
    EXPECT_EQ(header("x-ld-player-id"), "G:123");
    EXPECT_EQ(header("x-ld-player-id-hash"), std::to_string(hashForPlayerID("G:123")));
    EXPECT_FALSE(header("x-ld-auth-token"));
    setPlayerIDAuthToken(request, std::nullopt, "tok");
    EXPECT_EQ(header("x-ld-auth-token"), "tok");
    // A token from a web page must not smuggle in fields of its own.
    setPlayerIDAuthToken(request, std::nullopt, "tok\r\nx-evil: 1");
    EXPECT_EQ(header("x-ld-auth-token"), "tok");
    EXPECT_FALSE(header("x-evil"));
}

TEST_F(LDWebRequestHeadersTest, PlayerHashFollowsTheStoreBag) {
    std::string id = "G:42";
    auto h = static_cast<std::int64_t>(static_cast<std::int32_t>(SysStringHash(id)));
    setPlayerIDHashParametersFromBag({{LDPlayerIDHashModKey, SysValue(1000)}, {LDPlayerIDHashAddKey, SysValue(5)}});
    EXPECT_EQ(hashForPlayerID(id), std::llabs(h) % 1000 + 5);
    // Half a bag, or a modulus of 0, changes nothing.
    setPlayerIDHashParametersFromBag({{LDPlayerIDHashModKey, SysValue(7)}});
    setPlayerIDHashParametersFromBag({{LDPlayerIDHashModKey, SysValue(0)}, {LDPlayerIDHashAddKey, SysValue(1)}});
    EXPECT_EQ(hashForPlayerID(id), std::llabs(h) % 1000 + 5);
    // Steps wrap in 32 bits: an addend near the top overflows to negative numbers.
    setPlayerIDHashParametersFromBag(
        {{LDPlayerIDHashModKey, SysValue(1000)}, {LDPlayerIDHashAddKey, SysValue(INT32_MAX)}});
    EXPECT_EQ(hashForPlayerID(id), static_cast<std::int32_t>(static_cast<std::uint32_t>(std::llabs(h) % 1000) +
                                                             static_cast<std::uint32_t>(INT32_MAX)));
    // A negative hash counts by its absolute value.
    std::string negative = textHashing([](std::int32_t v) { return v < 0; });
    setPlayerIDHashParametersFromBag({{LDPlayerIDHashModKey, SysValue(-1)}, {LDPlayerIDHashAddKey, SysValue(3)}});
    EXPECT_EQ(hashForPlayerID(negative), 3);
    setPlayerIDHashParametersFromBag({{LDPlayerIDHashModKey, SysValue(1000003)}, {LDPlayerIDHashAddKey, 7}});
}

TEST_F(LDWebRequestHeadersTest, GameDescriptor) {
    setGameDescriptor(request, SysDictionary{{"tolv-id", SysValue(123456)},
                                             {"external-version", SysValue("77")},
                                             {"bundle-id", SysValue("org.example.game")}});
    EXPECT_EQ(header("x-ld-tolv-id"), "123456");
    EXPECT_EQ(header("x-ld-external-version"), "77");
    EXPECT_EQ(header("x-ld-bundle-id"), "org.example.game");
    EXPECT_FALSE(header("x-ld-bundle-version"));
}

TEST_F(LDWebRequestHeadersTest, ScreenCapabilities) {
    setDeviceScreenCapabilities(request, SysDictionary{{LDScreenWidthKey, SysValue(640)}, {LDScreenScaleKey, 2}});
    EXPECT_FALSE(header("x-ld-device-res"));
    EXPECT_EQ(header("x-ld-device-scale"), "2");
    setDeviceScreenCapabilities(request, std::nullopt);
    EXPECT_EQ(header("x-ld-device-res"), "320x480");
    EXPECT_EQ(header("x-ld-device-scale"), "1");
}

TEST_F(LDWebRequestHeadersTest, RestrictionsAndDeviceFacts) {
    setRestrictions(request, nullptr);
    EXPECT_FALSE(header("x-ld-restrict-multiplayer"));
    ASSERT_TRUE(
        SysJSON::writeFile(SysDeviceFolder() / "device.json",
                           SysDictionary{{"restrictions", SysValue(SysDictionary{{"addingFriends", SysValue(2)}})}}));
    setRestrictions(request, LDPreferences::sharedPreferences());
    std::filesystem::remove(SysDeviceFolder() / "device.json");
    EXPECT_FALSE(header("x-ld-restrict-multiplayer"));
    EXPECT_EQ(header("x-ld-restrict-friend-add"), "true");

    auto device = LDDevice::currentDevice();
    setDeviceUniqueID(request, std::nullopt);
    EXPECT_EQ(header("x-ld-device-id"), device->deviceID());
    setProcessName(request, std::nullopt);
    setProtocolVersion(request, std::nullopt);
    setBuildVersion(request, "b");
    EXPECT_EQ(header("x-ld-process-name"), device->processNameHeader());
    EXPECT_EQ(header("x-ld-protocol-version"), "4.10.16.1.3.10.4");
    EXPECT_EQ(header("x-ld-build-version"), "b");
    setBuildVersion(request, std::nullopt);
    EXPECT_EQ(header("x-ld-build-version"), device->buildVersionHeader());
}

TEST_F(LDWebRequestHeadersTest, PushTokenAndInternal) {
    setPushToken(request, std::nullopt);
    EXPECT_FALSE(header("x-ld-push-token"));
    setPushToken(request, SysData());
    EXPECT_EQ(header("x-ld-push-token"), "");
    const std::uint8_t bytes[] = {0x00, 0xAB, 0x0f, 0xff};
    setPushToken(request, SysData(bytes, sizeof bytes));
    EXPECT_EQ(header("x-ld-push-token"), "00AB0FFF");
    setInternal(request, false);
    EXPECT_FALSE(header("x-ld-internal"));
    setInternal(request, true);
    EXPECT_EQ(header("x-ld-internal"), "1");
}

TEST_F(LDWebRequestHeadersTest, Locale) {
    SysLocale::setPreferredLanguages({"de-DE", "fr"});
    setLocale(request, make<SysLocale>("de_CH"));
    EXPECT_EQ(header("x-ld-region-format"), "de_CH");
    EXPECT_EQ(header("accept-language"), SysLocale::canonicalLocaleIdentifier("de-DE"));
    SysLocale::setPreferredLanguages({});
    setLocale(request, nullptr);
    EXPECT_EQ(header("x-ld-region-format"), SysLocale::current()->localeIdentifier());
}
