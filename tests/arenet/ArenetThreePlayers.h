#pragma once

// The set-up that most of the service's tests start from: the tiles game and three players, each signed in on
// a device of its own.

#include "ArenetTestService.h"

#include <gtest/gtest.h>

#include <string>

namespace ludora::arenet::test {

/// Ann, Bob and Carl, with one password, signed in to the tiles game on `ann`, `bob` and `carl`. A test that
/// names the devices, or signs in more of them, does so before or after calling `SetUp` here.
class ArenetThreePlayersTest : public testing::Test {
protected:
    static constexpr const char* password = "a long password";

    void SetUp() override {
        service.loadGame(tilesGameJSON());
        annID = service.addAccount("ann@example.org", password, "Ann");
        bobID = service.addAccount("bob@example.org", password, "Bob");
        carlID = service.addAccount("carl@example.org", password, "Carl");
        signIn(ann, "ann@example.org");
        signIn(bob, "bob@example.org");
        signIn(carl, "carl@example.org");
    }

    /// Signs `device` in as the account named `name`.
    static void signIn(ArenetTestDevice& device, const std::string& name) {
        ASSERT_EQ(device.signIn(name, password).status(), 0) << name;
    }

    ArenetTestService service;
    ArenetTestDevice ann{service.port(), service.fingerprint()};
    ArenetTestDevice bob{service.port(), service.fingerprint()};
    ArenetTestDevice carl{service.port(), service.fingerprint()};
    std::string annID, bobID, carlID;
};

} // namespace ludora::arenet::test
