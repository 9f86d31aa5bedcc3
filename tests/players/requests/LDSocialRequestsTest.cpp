// The keys and bodies of the account and social requests, as arenad receives them.

#include "ludora/players/LDPlayer.h"
#include "ludora/players/requests/LDAcceptFriendRequestDataRequest.h"
#include "ludora/players/requests/LDAddEmailRequest.h"
#include "ludora/players/requests/LDCachePhotoRequest.h"
#include "ludora/players/requests/LDClearNotificationsDataRequest.h"
#include "ludora/players/requests/LDDeclineFriendRequestDataRequest.h"
#include "ludora/players/requests/LDDismissFriendRecommendationsDataRequest.h"
#include "ludora/players/requests/LDGetFindFriendsMetadataRequest.h"
#include "ludora/players/requests/LDGetFriendIDsDataRequest.h"
#include "ludora/players/requests/LDGetIncomingFriendRequestsDataRequest.h"
#include "ludora/players/requests/LDGetProfilesRequest.h"
#include "ludora/players/requests/LDMarkFriendRecommendationsAsViewedDataRequest.h"
#include "ludora/players/requests/LDRemoveFriendsDataRequest.h"
#include "ludora/players/requests/LDSendContactsDataRequest.h"
#include "ludora/players/requests/LDSetPhotoRequest.h"
#include "ludora/players/requests/LDSetStatusRequest.h"
#include "ludora/players/requests/LDSignOutPlayerRequest.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

template <class Request> Ref<Request> with(std::function<void(Request&)> set = nullptr) {
    auto request = make<Request>();
    if (set)
        set(*request);
    return request;
}

TEST(LDSocialRequests, KeysAndBodies) {
    auto eve = make<LDPlayer>();
    eve->internal()->playerID = "G:5";
    auto nobody = make<LDPlayer>();
    const struct {
        Ref<LDDataRequest> request;
        const char* key;
        std::optional<SysDictionary> body;
    } cases[] = {
        {with<LDSignOutPlayerRequest>(), "ld-logout-user", SysDictionary{}},
        {with<LDGetProfilesRequest>([](auto& r) {
             r.playerIDs = {"G:1", "G:2"};
             r.profilePieces = 3;
         }),
         "ld-get-profile-info", SysDictionary{{"player-ids", SysArray{"G:1", "G:2"}}, {"profilePieces", 3u}}},
        {with<LDSetStatusRequest>([](auto& r) { r.status = "away"; }), "ld-set-player-status",
         SysDictionary{{"player-status", "away"}}},
        {with<LDSetStatusRequest>(), "ld-set-player-status", SysDictionary{}},
        {with<LDAddEmailRequest>([](auto& r) { r.email = "a@example.org"; }), "ld-add-email",
         SysDictionary{{"email", "a@example.org"}}},
        {with<LDCachePhotoRequest>([](auto& r) {
             r.images = SysDictionary{{"list", SysData::fromString("j")}};
         }),
         "LDCachePhotoRequest", SysDictionary{{"images", SysDictionary{{"list", SysData::fromString("j")}}}}},
        {with<LDSetPhotoRequest>([](auto& r) { r.image = SysData::fromString("j"); }), "ld-set-profile-image",
         SysDictionary{{"image-data", SysData::fromString("j")}, {"content-type", "image/jpeg"}}},
        {with<LDSetPhotoRequest>(), "ld-set-profile-image", SysDictionary{}},
        {with<LDClearNotificationsDataRequest>([](auto& r) { r.type = 2; }), "LDClearNotificationsDataRequest",
         SysDictionary{{"type", 2}}},
        {with<LDAcceptFriendRequestDataRequest>([&](auto& r) {
             r.player = eve;
             r.handle = "h1";
         }),
         "ld-accept-friend-request", SysDictionary{{"player-id", "G:5"}, {"handle", "h1"}}},
        {with<LDAcceptFriendRequestDataRequest>([&](auto& r) {
             r.player = nobody;
             r.handle = "h1";
         }),
         "ld-accept-friend-request", SysDictionary{}},
        {with<LDDeclineFriendRequestDataRequest>([&](auto& r) {
             r.player = eve;
             r.handle = "h1";
         }),
         "ld-reject-friend-request", SysDictionary{{"player-id", "G:5"}}},
        {with<LDRemoveFriendsDataRequest>([&](auto& r) { r.player = eve; }), "ld-remove-friend",
         SysDictionary{{"player-id", "G:5"}}},
        {with<LDGetFriendIDsDataRequest>([](auto& r) {
             r.playerID = "G:5";
             r.findCommonFriends = true;
         }),
         "ld-get-friend-player-ids", SysDictionary{{"player-id", "G:5"}, {"common-friends", true}}},
        {with<LDGetFriendIDsDataRequest>([](auto& r) { r.findCommonFriends = true; }), "ld-get-friend-player-ids",
         SysDictionary{}},
        {with<LDGetIncomingFriendRequestsDataRequest>(), "ld-get-incoming-friend-requests", SysDictionary{}},
        {with<LDGetFindFriendsMetadataRequest>(), "ld-find-friends-meta", SysDictionary{}},
        {with<LDDismissFriendRecommendationsDataRequest>([](auto& r) { r.playerIDs = SysArray{"G:5"}; }),
         "ld-dismiss-friend-recommendations", SysDictionary{{"player-ids", SysArray{"G:5"}}}},
        {with<LDSendContactsDataRequest>([](auto& r) {
             r.emailsAdded = SysArray{"AB12"};
             r.emailsRemoved = SysArray{};
             r.shouldSaveForRecommendations = true;
         }),
         "ld-send-contacts",
         SysDictionary{{"added-emails", SysArray{"AB12"}},
                       {"removed-emails", SysArray{}},
                       {"persist", true},
                       {"return-player-ids", false},
                       {"emails-hashed", true}}},
        {with<LDSendContactsDataRequest>([](auto& r) { r.emailsRemoved = SysArray{}; }), "ld-send-contacts",
         SysDictionary{}},
        {with<LDMarkFriendRecommendationsAsViewedDataRequest>([&](auto& r) {
             r.recommendations = {eve, nobody};
             r.viewed = true;
         }),
         "ld-viewed-friend-recommendations", SysDictionary{{"viewed-friends", SysArray{"G:5"}}}},
        {with<LDMarkFriendRecommendationsAsViewedDataRequest>([](auto& r) { r.viewed = true; }),
         "ld-viewed-friend-recommendations", SysDictionary{}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.request->key(), c.key);
        EXPECT_EQ(c.request->request(), c.body) << c.key;
    }
    EXPECT_FALSE(with<LDSendContactsDataRequest>()->authenticationRequired());
    EXPECT_TRUE(with<LDSignOutPlayerRequest>()->shouldProcessInBackground());
}

} // namespace
} // namespace ludora
