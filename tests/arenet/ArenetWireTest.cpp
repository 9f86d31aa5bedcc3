// What reaches the service from outside: bodies that are bad or too large,
// unknown keys, and pictures.

#include "ArenetTestService.h"

#include "arenet/ArenetOperations.h"

#include "ludora/host/base/SysPropertyList.h"

#include <gtest/gtest.h>

namespace ludora::arenet::test {
namespace {

class ArenetWireTest : public testing::Test {
protected:
    void SetUp() override {
        service.loadGame(tilesGameJSON());
        annID = service.addAccount("ann@example.org", "a", "Ann");
        service.addAccount("bob@example.org", "b", "Bob");
        ann.signIn("ann@example.org", "a");
        bob.signIn("bob@example.org", "b");
    }

    static std::string cbor(const SysValue& value) {
        return std::string(SysPropertyList::dataFromValue(value, SysPropertyList::Format::Binary)->view());
    }

    ArenetTestService service;
    ArenetTestDevice ann{service.port(), service.fingerprint()};
    ArenetTestDevice bob{service.port(), service.fingerprint()};
    std::string annID;
};

TEST_F(ArenetWireTest, BadBodiesGetAStatusAndTheServiceGoesOn) {
    struct Case {
        const char* name;
        std::string path;
        std::string bytes;
        int httpStatus;
    };
    const Case cases[] = {
        {"not CBOR", "/v1/op/ld-get-profile-info", "\xff\xfe garbage", 400},
        {"truncated", "/v1/op/ld-get-profile-info", cbor(SysDictionary{{"body", "x"}}).substr(0, 4), 400},
        {"a list", "/v1/op/ld-get-profile-info", cbor(SysArray{1, 2}), 400},
        {"header no map", "/v1/op/ld-get-profile-info", cbor(SysDictionary{{"header", 3}}), 400},
        {"unknown key", "/v1/op/ld-no-such-thing", cbor(SysDictionary()), 404},
        {"too large", "/v1/op/ld-set-player-status", std::string(ArenetBodyLimit + 1, 'x'), 413},
        {"wrong kinds", "/v1/op/ld-get-profile-info",
         cbor(SysDictionary{{"body", SysDictionary{{"player-ids", "G:1"}, {"profilePieces", "all"}}}}), 200},
        {"wrong score", "/v1/op/ld-submit-score", cbor(SysDictionary{{"body", SysDictionary{{"score-value", "1"}}}}),
         200},
    };
    for (const Case& c : cases) {
        auto reply = ann.post(c.path, c.bytes, "Bearer " + ann.token);
        EXPECT_EQ(reply.httpStatus, c.httpStatus) << c.name;
        EXPECT_NE(reply.status(), 0) << c.name; // every answer is a map with a status
    }
    EXPECT_EQ(ann.call("ld-authenticate-user").status(), 0);
}

TEST_F(ArenetWireTest, PhotoUploadsMayBeLargerThanOtherBodies) {
    std::vector<std::uint8_t> bytes(2u << 20, 0);
    bytes[0] = 0xff, bytes[1] = 0xd8, bytes[2] = 0xff;
    auto reply =
        ann.call("ld-set-profile-image", SysDictionary{{"image-data", SysData(bytes)}, {"content-type", "image/jpeg"}});
    EXPECT_EQ(reply.httpStatus, 200);
    EXPECT_EQ(reply.status(), 0);
    // The whole photo stands for every size.
    auto profile =
        bob.call("ld-get-profile-info", SysDictionary{{"player-ids", SysArray{annID}}, {"profilePieces", 1}});
    const SysValue* photos = profile.result().array()->at(0)["photos"];
    ASSERT_NE(photos, nullptr);
    for (const char* size : {"large", "list", "leaderboard", "detail", "pad-detail"}) {
        ASSERT_NE((*photos)[size], nullptr) << size;
        auto [status, body] = bob.get(*(*photos)[size]->string());
        EXPECT_EQ(status, 200);
        EXPECT_EQ(body.size(), bytes.size());
    }
    auto big = ann.call("ld-set-player-status", SysDictionary{{"player-status", std::string(2u << 20, 'a')}});
    EXPECT_EQ(big.httpStatus, 413);
}

TEST_F(ArenetWireTest, APhotoAnswersAtEverySizeAndAChangedOneGetsNewURLsAndANotice) {
    ArenetTestPush push(service.port(), service.fingerprint(), ann.token);
    ASSERT_TRUE(push.connected());
    auto jpeg = [](std::uint8_t mark) {
        return SysData(std::vector<std::uint8_t>{0xff, 0xd8, 0xff, 0xe0, mark});
    };
    SysDictionary images;
    for (const char* size : {"large", "list", "leaderboard", "detail", "pad-detail"})
        images.emplace(size, jpeg(static_cast<std::uint8_t>(size[0])));
    ASSERT_EQ(ann.call("LDCachePhotoRequest", SysDictionary{{"images", images}}).status(), 0);
    EXPECT_FALSE(push.next(std::chrono::milliseconds(100))); // a first photo replaces no URL

    auto photos = [&](ArenetTestDevice& device) {
        auto reply =
            device.call("ld-get-profile-info", SysDictionary{{"player-ids", SysArray{annID}}, {"profilePieces", 3}});
        return *reply.result().array()->at(0)["photos"]->dictionary();
    };
    SysDictionary first = photos(bob); // a stranger sees the photos too
    for (const char* size : {"large", "list", "leaderboard", "detail", "pad-detail"}) {
        ASSERT_TRUE(first.count(size)) << size;
        const std::string& url = *first[size].string();
        EXPECT_EQ(url.rfind("https://127.0.0.1:" + std::to_string(service.port()) + "/v1/pictures/", 0), 0u);
        EXPECT_LT(url.size(), 255u);
        auto [status, bytes] = bob.get(url);
        EXPECT_EQ(status, 200);
        EXPECT_EQ(static_cast<std::uint8_t>(bytes.back()), static_cast<std::uint8_t>(size[0]));
    }
    images["large"] = jpeg('Z');
    ASSERT_EQ(ann.call("LDCachePhotoRequest", SysDictionary{{"images", images}}).status(), 0);
    SysDictionary second = photos(ann);
    EXPECT_NE(*second["large"].string(), *first["large"].string());
    EXPECT_EQ(*second["list"].string(), *first["list"].string());
    auto notice = push.next();
    ASSERT_TRUE(notice);
    EXPECT_EQ(*(*SysValue(*notice)["userInfo"])["LDPhotosChangedKey"], SysValue(SysArray{first["large"]}));

    // Bytes that are no picture are refused, and names that are not the service's are not looked up.
    EXPECT_NE(ann.call("LDCachePhotoRequest",
                       SysDictionary{{"images", SysDictionary{{"large", SysData::fromString("<svg>")}}}})
                  .status(),
              0);
    EXPECT_EQ(bob.get("/v1/pictures/..%2Farenet.db").first, 404);
    EXPECT_EQ(bob.get("/v1/pictures/" + std::string(40, '0') + ".png").first, 404);
}

TEST_F(ArenetWireTest, PushNeedsAValidToken) {
    ArenetTestPush forged(service.port(), service.fingerprint(), "forged");
    EXPECT_FALSE(forged.connected());
    ArenetTestPush own(service.port(), service.fingerprint(), ann.token);
    EXPECT_TRUE(own.connected());
}

} // namespace
} // namespace ludora::arenet::test
