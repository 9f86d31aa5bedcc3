// The entry points of the device's own components, against the scripted daemon.
#include "core/daemon/LDDataRequestFixture.h"

#include "ludora/core/LDPreferences.h"
#include "ludora/core/daemon/LDDaemonMessages.h"
#include "ludora/core/daemon/LDSystemComponentSupport.h"
#include "ludora/host/base/SysPreferences.h"
#include "ludora/host/base/SysPropertyList.h"

#include <filesystem>

using namespace ludora;

namespace {

class LDSystemComponentSupportTest : public LDDataRequestTest {
protected:
    void SetUp() override {
        LDDataRequestTest::SetUp();
        std::filesystem::remove(SysPreferences::fileForDomain(LDPreferencesDomain));
        SysPreferences::synchronize(LDPreferencesDomain);
    }
    void TearDown() override {
        std::filesystem::remove(SysPreferences::fileForDomain(LDPreferencesDomain));
        SysPreferences::synchronize(LDPreferencesDomain);
        LDDataRequestTest::TearDown();
    }
    static std::size_t count(std::int32_t id) {
        auto messages = daemon->otherMessages();
        return std::size_t(std::count_if(messages.begin(), messages.end(), [&](const auto& m) { return m.id == id; }));
    }
};

TEST_F(LDSystemComponentSupportTest, TheMaskChoosesTheSwitchesAndArenadAlwaysHears) {
    EXPECT_EQ(LDGetEnabledNotifications(), 7u);
    EXPECT_EQ(LDSetNotificationsEnabled(0, LDNotificationSounds), SysKernSuccess);
    EXPECT_EQ(LDGetEnabledNotifications(), LDNotificationBadges | LDNotificationAlerts);
    EXPECT_FALSE(LDPreferences::sharedPreferences()->notificationSoundsEnabled());
    // Mask 0 changes nothing and still tells arenad.
    EXPECT_EQ(LDSetNotificationsEnabled(7, 0), SysKernSuccess);
    EXPECT_EQ(LDGetEnabledNotifications(), LDNotificationBadges | LDNotificationAlerts);
    EXPECT_EQ(LDSetNotificationsEnabled(LDNotificationSounds, LDNotificationSounds | LDNotificationBadges),
              SysKernSuccess);
    EXPECT_EQ(LDGetEnabledNotifications(), LDNotificationSounds | LDNotificationAlerts);

    EXPECT_TRUE(LDGetNotificationCenterEnabled());
    EXPECT_EQ(LDSetNotificationCenterEnabled(false), SysKernSuccess);
    EXPECT_FALSE(LDGetNotificationCenterEnabled());
    EXPECT_TRUE(daemon->waitForMessages(LDMessageUpdateNotifications, 4));
}

TEST_F(LDSystemComponentSupportTest, ABulletinAnswerGoesAsStructuredValuesAndNoAnswerSendsNothing) {
    EXPECT_EQ(LDBulletinResponse(std::nullopt), std::nullopt);
    // An answer that structured values cannot carry is dropped.
    EXPECT_EQ(LDBulletinResponse(SysDictionary{{"accept", SysValue()}}), std::nullopt);
    EXPECT_EQ(LDBulletinResponse(SysDictionary{{"invite-id", "i-1"}, {"accept", true}}), SysKernSuccess);
    ASSERT_TRUE(daemon->waitForMessages(LDMessageBulletinResponse, 1));
    EXPECT_EQ(LDSetNotificationCenterEnabled(true), SysKernSuccess);
    ASSERT_TRUE(daemon->waitForMessages(LDMessageUpdateNotifications, 1));
    EXPECT_EQ(count(LDMessageBulletinResponse), 1u);
    for (const auto& message : daemon->otherMessages())
        if (message.id == LDMessageBulletinResponse) {
            ASSERT_TRUE(message.data);
            auto value = SysPropertyList::valueFromData(*message.data, SysPropertyList::Format::XML);
            ASSERT_TRUE(value && value->dictionary());
            EXPECT_EQ(*(*value)["invite-id"]->string(), "i-1");
        }
}

TEST_F(LDSystemComponentSupportTest, StoppingArenadGoesToItsServicePort) {
    EXPECT_EQ(LDTerminateDaemon(), SysKernSuccess);
    EXPECT_TRUE(daemon->waitForMessages(LDMessageTerminate, 1));
}

} // namespace
