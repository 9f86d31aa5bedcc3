// What reaches the service from outside: bodies that are bad or too large,
// unknown keys, and pictures.

#include "ArenetTestService.h"

#include "arenet/ArenetOperations.h"

#include "ludora/host/base/SysPropertyList.h"
#include "ludora/host/draw/DwImage.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ludora::arenet::test {
namespace {

// Sends requests at the edge of what the service accepts and checks both layers of the answer, the
// HTTP status and the status inside the answer map. Ann and Bob are signed in beforehand, so a
// refusal comes from the request itself and not from a missing account. The tests cover malformed
// and oversized bodies, photo uploads and the pictures made from them, clients that ask before
// sending a body, and the token a push connection needs. After the bad bodies, an ordinary call
// shows that the service still works.
class ArenetWireTest : public testing::Test {
protected:
    void SetUp() override {
        service.loadGame(tilesGameJSON());
        annID = service.addAccount("ann@example.org", "a", "Ann");
        service.addAccount("bob@example.org", "b", "Bob");
        ann.signIn("ann@example.org", "a");
        bob.signIn("bob@example.org", "b");
    }

    // The binary property-list format is the CBOR that operations take. The bytes are copied into
    // the string before the temporary data is gone.
    static std::string cbor(const SysValue& value) {
        return std::string(SysPropertyList::dataFromValue(value, SysPropertyList::Format::Binary)->view());
    }

    // The service is declared ahead of the devices because their initialisers read its port and
    // fingerprint. It is also destroyed after them.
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
    // The oversized body is one byte past the limit and is not valid CBOR either; 413 instead of
    // 400 shows that size counts first. The last two rows are well-formed CBOR with values of the
    // wrong kind, so HTTP succeeds and only the inner status reports the error.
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
    SysData photo = noisePicture(800, 800, 1);
    // Confirms that the noise really came out larger than the ordinary limit; a smaller picture
    // would prove nothing about the exception for photos.
    ASSERT_GT(photo.size(), ArenetBodyLimit);
    auto reply = ann.call("ld-set-profile-image", SysDictionary{{"image-data", photo}, {"content-type", "image/jpeg"}});
    EXPECT_EQ(reply.httpStatus, 200);
    EXPECT_EQ(reply.status(), 0);
    // A status text of 2,097,152 bytes shows that the larger allowance does not extend to other
    // operations.
    auto big = ann.call("ld-set-player-status", SysDictionary{{"player-status", std::string(2u << 20, 'a')}});
    EXPECT_EQ(big.httpStatus, 413);
}

TEST_F(ArenetWireTest, APhotoAnswersAtEverySizeAndAChangedOneGetsNewURLsAndANotice) {
    ArenetTestPush push(service.port(), service.fingerprint(), ann.token);
    ASSERT_TRUE(push.connected());
    auto setPhoto = [&](const SysData& picture) {
        return ann.call("ld-set-profile-image", SysDictionary{{"image-data", picture}, {"content-type", "image/jpeg"}});
    };
    // The photo is deliberately not square: 640 × 480 must still give square pictures, such as 512
    // × 512 for "large".
    ASSERT_EQ(setPhoto(noisePicture(640, 480, 1)).status(), 0);
    EXPECT_FALSE(push.next(std::chrono::milliseconds(100))); // a first photo replaces no URL

    auto photos = [&](ArenetTestDevice& device) {
        auto reply =
            device.call("ld-get-profile-info", SysDictionary{{"player-ids", SysArray{annID}}, {"profilePieces", 3}});
        // Returns a copy of the dictionary, since the reply it sits in ends with the lambda.
        return *reply.result().array()->at(0)["photos"]->dictionary();
    };
    SysDictionary first = photos(bob); // a stranger sees the photos too
    // Each size is the photo made square, at twice its side in points.
    const std::pair<const char*, int> sizes[] = {
        {"large", 512}, {"leaderboard", 56}, {"list", 76}, {"detail", 172}, {"pad-detail", 236}};
    for (const auto& [size, pixels] : sizes) {
        ASSERT_TRUE(first.count(size)) << size;
        const std::string& url = *first[size].string();
        EXPECT_EQ(url.rfind("https://127.0.0.1:" + std::to_string(service.port()) + "/v1/pictures/", 0), 0u);
        EXPECT_LT(url.size(), 255u);
        auto [status, bytes] = bob.get(url);
        EXPECT_EQ(status, 200);
        auto image = DwImage::createWithData(bytes);
        ASSERT_TRUE(image) << size;
        EXPECT_EQ(image->pixelWidth(), pixels) << size;
        EXPECT_EQ(image->pixelHeight(), pixels) << size;
    }
    ASSERT_EQ(setPhoto(noisePicture(300, 300, 2)).status(), 0);
    SysDictionary second = photos(ann);
    for (const auto& [size, pixels] : sizes)
        EXPECT_NE(*second[size].string(), *first[size].string()) << size;
    auto notice = push.next();
    ASSERT_TRUE(notice);
    const SysValue* changed = (*SysValue(*notice)["userInfo"])["LDPhotosChangedKey"];
    ASSERT_NE(changed, nullptr);
    // The notice lists the replaced URLs, not the new ones, so a client knows which pictures it
    // holds are out of date.
    for (const auto& [size, pixels] : sizes)
        EXPECT_NE(std::find(changed->array()->begin(), changed->array()->end(), first[size]), changed->array()->end());

    // Bytes that are no picture are refused, and names that are not the service's are not looked up.
    EXPECT_NE(setPhoto(SysData::fromString("<svg/>")).status(), 0);
    // Half of a real PNG still begins like a picture, so the upload has to be decoded to be
    // refused.
    SysData damaged = noisePicture(20, 20, 3);
    damaged.bytes.resize(damaged.size() / 2);
    EXPECT_NE(setPhoto(damaged).status(), 0);
    // Neither refused upload has touched the stored photo: the URL is still that of the second
    // picture.
    EXPECT_EQ(*photos(ann)["large"].string(), *second["large"].string());
    EXPECT_EQ(bob.get("/v1/pictures/..%2Farenet.db").first, 404);
    EXPECT_EQ(bob.get("/v1/pictures/" + std::string(40, '0') + ".png").first, 404);
}

TEST_F(ArenetWireTest, AClientThatAsksFirstGetsTheGoAheadOrTheRefusalBeforeItSendsTheBody) {
    std::string status = cbor(SysDictionary{{"body", SysDictionary{{"player-status", "asked"}}}});
    auto [interim, reply] = ann.postAskingFirst("ld-set-player-status", status);
    EXPECT_EQ(interim, 100);
    EXPECT_EQ(reply.httpStatus, 200);
    EXPECT_EQ(reply.status(), 0);
    // The client gets 413 where the go-ahead would have been, so it learns of the refusal before
    // sending the large body.
    auto [refused, tooLarge] = ann.postAskingFirst("ld-set-player-status", std::string(ArenetBodyLimit + 1, 'x'));
    EXPECT_EQ(refused, 413);
    EXPECT_NE(tooLarge.status(), 0);
}

TEST_F(ArenetWireTest, PushNeedsAValidToken) {
    ArenetTestPush forged(service.port(), service.fingerprint(), "forged");
    EXPECT_FALSE(forged.connected());
    // The same port and fingerprint with Ann's token do connect, so the token alone made the first
    // attempt fail.
    ArenetTestPush own(service.port(), service.fingerprint(), ann.token);
    EXPECT_TRUE(own.connected());
}

} // namespace
} // namespace ludora::arenet::test
