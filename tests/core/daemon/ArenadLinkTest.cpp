// arenad's link to the service, in this process, against a fake service:
// answers become the library's records, statuses its errors, a service that
// cannot be reached answers at once, and only the trusted service is spoken to.

#include "arenad/ArenadConnection.h"
#include "arenad/ArenadForwarding.h"
#include "arenad/ArenadImages.h"
#include "arenad/ArenadServiceStarter.h"
#include "core/daemon/ArenadFakeService.h"
#include "support/TemporaryFolder.h"

#include "ludora/core/LDErrors.h"
#include "ludora/core/records/LDLeaderboardResponse.h"
#include "ludora/core/records/LDPlayerEmailInternal.h"
#include "ludora/core/records/LDPlayerInternal.h"
#include "ludora/host/base/SysPropertyList.h"

#include <boost/asio/ip/tcp.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace ludora;
using namespace ludora::arenad;
using namespace std::chrono_literals;

namespace {

class ArenadLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("LUDORA_SERVICE", service.base().c_str(), 1);
        ::setenv("LUDORA_SERVICE_FINGERPRINT", service.fingerprint().c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("LUDORA_SERVICE");
        ::unsetenv("LUDORA_SERVICE_FINGERPRINT");
    }

    ArenadForwarded forward(std::string_view key, std::optional<SysValue> body = std::nullopt) {
        ArenadLink link(ArenadServiceAddress::fromEnvironment());
        return ArenadForward(link, key, SysDictionary{{"header-key", std::string(key)}}, body, caller);
    }

    test::ArenadFakeService service;
    ArenadCaller caller{{"org.example.game", "2.1", ""}, "DEVICE-1", "the-token"};
};

TEST_F(ArenadLinkTest, CarriesTheOperationAndMakesRecordsOfTheResult) {
    service.setHandler([](const test::ArenadFakeService::Request& request) {
        test::ArenadFakeService::Answer answer;
        if (request.target == "/v1/op/ld-get-profile-info") {
            SysDictionary player{{"playerID", "G:1"},
                                 {"alias", "Ann"},
                                 {"underage", true},
                                 {"emailAddresses", SysArray{SysDictionary{{"address", "ann@example.org"}}}},
                                 {"someNewField", "ignored"}};
            answer.body = {{"status", 0}, {"result", SysArray{player}}};
        } else {
            SysDictionary score{{"playerID", "G:1"}, {"rank", 2}, {"value", std::int64_t(1) << 40}};
            answer.body = {{"status", 0},
                           {"result", SysDictionary{{"maxRank", 9}, {"localizedTitle", "Laps"}}},
                           {"scores", SysArray{score}},
                           {"localScore", score}};
        }
        return answer;
    });
    auto profiles = forward("ld-get-profile-info", SysDictionary{{"player-ids", SysArray{"G:1"}}});
    ASSERT_FALSE(profiles.answer->error);
    ASSERT_TRUE(profiles.answer->result.array());
    ASSERT_EQ(profiles.answer->result.array()->size(), 1u);
    auto player = profiles.answer->result.array()->front().object<LDPlayerInternal>();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->playerID, "G:1");
    EXPECT_TRUE(player->underage);
    ASSERT_TRUE(player->emailAddresses && player->emailAddresses->size() == 1);
    EXPECT_EQ((*player->emailAddresses)[0]->address, "ann@example.org");

    auto board = forward("ld-get-leaderboard");
    auto answer = std::dynamic_pointer_cast<LDLeaderboardResponse>(board.answer);
    ASSERT_TRUE(answer);
    ASSERT_TRUE(answer->scores && answer->scores->size() == 1);
    EXPECT_EQ((*answer->scores)[0]->value, std::int64_t(1) << 40);
    ASSERT_TRUE(answer->localScore);
    EXPECT_EQ(answer->localScore->rank, 2);

    // What went: the operation's header and body, the game, the device and the token.
    auto sent = service.requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].headers["Authorization"], "Bearer the-token");
    EXPECT_EQ(sent[0].headers["X-Ludora-Bundle"], "org.example.game");
    EXPECT_EQ(sent[0].headers["X-Ludora-Bundle-Version"], "2.1");
    EXPECT_EQ(sent[0].headers["X-Ludora-Device"], "DEVICE-1");
    SysValue operation(sent[0].operation);
    const SysValue* header = operation["header"];
    ASSERT_TRUE(header && (*header)["header-key"]);
    EXPECT_EQ(*(*header)["header-key"]->string(), "ld-get-profile-info");
    EXPECT_TRUE(sent[0].operation.count("body"));
    EXPECT_FALSE(sent[1].operation.count("body")); // a request without a body sends none
}

TEST(ArenadAnswerShapes, AnAcceptedInvitationStaysAMapWhoseInviterIsAPlayerRecord) {
    SysDictionary reply{
        {"status", 0},
        {"result", SysDictionary{{"invite-id", "I1"},
                                 {"message", "a game?"},
                                 {"originatorPlayer", SysDictionary{{"playerID", "G:1"}, {"alias", "Ann"}}}}}};
    std::optional<std::int64_t> status;
    auto answer = ArenadAnswerFromReply(ArenadAnswerShapeForKey("ld-get-accepted-invite"), reply, &status);
    ASSERT_FALSE(answer->error);
    SysValue& invite = answer->result;
    ASSERT_TRUE(invite.dictionary());
    ASSERT_TRUE(invite["message"] && invite["message"]->string());
    EXPECT_EQ(*invite["message"]->string(), "a game?");
    ASSERT_TRUE(invite["originatorPlayer"]);
    auto inviter = invite["originatorPlayer"]->object<LDPlayerInternal>();
    ASSERT_TRUE(inviter) << "the library reads the inviter as a record";
    EXPECT_EQ(inviter->playerID, "G:1");
    EXPECT_EQ(inviter->alias, "Ann");

    // No accepted invitation: nothing to convert.
    auto none = ArenadAnswerFromReply(ArenadAnswerShapeForKey("ld-get-accepted-invite"), {{"status", 0}}, &status);
    EXPECT_TRUE(none->result.isNull());
}

TEST_F(ArenadLinkTest, StatusesBecomeTheLibrarysErrors) {
    struct Case {
        unsigned http;
        std::optional<std::int64_t> status; // none: no readable body
        std::string raw;
        std::int64_t code;           // of LDErrorDomain
        std::int64_t underlying = 0; // the server's status, when one came
    };
    const Case cases[] = {
        {200, 5011, "", 5, 5011},           {200, 5020, "", 1, 5020},    {200, 5073, "", 5, 5073},
        {200, 5074, "", 3, 5074},           {401, 5000, "", 6, 5000},    {401, std::nullopt, "", 6, 5000},
        {200, std::nullopt, "not cbor", 3}, {413, std::nullopt, "", 17}, {500, std::nullopt, "", 3},
    };
    for (const Case& each : cases) {
        auto handlerScope = service.useHandler([&](const test::ArenadFakeService::Request&) {
            test::ArenadFakeService::Answer answer{each.http};
            if (each.status)
                answer.body = {{"status", *each.status}, {"reason", "because"}};
            else
                answer.raw = each.raw;
            return answer;
        });
        auto forwarded = forward("ld-submit-score");
        SCOPED_TRACE(std::to_string(each.http) + " " + std::to_string(each.status.value_or(-1)));
        ASSERT_TRUE(forwarded.answer->error);
        EXPECT_EQ(forwarded.answer->error->domain(), LDErrorDomain);
        EXPECT_EQ(forwarded.answer->error->code(), each.code);
        auto underlying = forwarded.answer->error->underlyingError();
        if (each.underlying) {
            ASSERT_TRUE(underlying);
            EXPECT_TRUE(underlying->is(LDServerErrorDomain, each.underlying));
        } else {
            EXPECT_FALSE(underlying);
        }
        if (each.status) {
            EXPECT_EQ(*underlying->userInfoValue(SysLocalizedFailureReasonErrorKey)->string(), "because");
        }
    }
    service.setHandler([](const test::ArenadFakeService::Request&) {
        return test::ArenadFakeService::Answer{200, {{"status", 0}, {"result", true}}};
    });
    auto fine = forward("ld-submit-score");
    EXPECT_FALSE(fine.answer->error);
    EXPECT_EQ(fine.answer->result, SysValue(true));
}

TEST_F(ArenadLinkTest, AServiceThatCannotBeReachedAnswersAtOnce) {
    // A port that nobody listens on.
    boost::asio::io_context context;
    boost::asio::ip::tcp::acceptor probe(context, {boost::asio::ip::make_address("127.0.0.1"), 0});
    std::string address = "https://127.0.0.1:" + std::to_string(probe.local_endpoint().port());
    probe.close();
    ::setenv("LUDORA_SERVICE", address.c_str(), 1);
    auto began = std::chrono::steady_clock::now();
    auto forwarded = forward("ld-get-friend-player-ids");
    EXPECT_LT(std::chrono::steady_clock::now() - began, 2s);
    EXPECT_TRUE(forwarded.unreachable);
    ASSERT_TRUE(forwarded.answer->error);
    EXPECT_TRUE(forwarded.answer->error->is(SysURLErrorDomain, SysURLErrorNotConnectedToInternet));
    // The error survives the archive that carries it to the library.
    auto archive = SysKeyedArchiver::archivedData(SysValue(forwarded.answer));
    ASSERT_TRUE(archive);
}

TEST_F(ArenadLinkTest, AnAnswerThatNeverComesEndsTheExchangeWithinItsTime) {
    std::mutex lock;
    std::condition_variable changed;
    bool released = false;
    auto scope = service.useHandler([&](const test::ArenadFakeService::Request&) {
        std::unique_lock guard(lock);
        changed.wait_for(guard, 20s, [&] { return released; });
        return test::ArenadFakeService::Answer{200, {{"status", 0}}};
    });
    ::setenv("LUDORA_SERVICE_TIMEOUT", "1", 1);
    auto began = std::chrono::steady_clock::now();
    auto forwarded = forward("ld-submit-achievement");
    auto took = std::chrono::steady_clock::now() - began;
    ::unsetenv("LUDORA_SERVICE_TIMEOUT");
    {
        std::lock_guard guard(lock);
        released = true;
    }
    changed.notify_all();
    EXPECT_LT(took, 10s);
    ASSERT_TRUE(forwarded.answer->error);
    EXPECT_TRUE(
        forwarded.answer->error->is(LDErrorDomain, static_cast<std::int64_t>(LDErrorCode::CommunicationsFailure)));
}

TEST_F(ArenadLinkTest, AQuietConnectionIsProbedSoThatAServiceGoneWithoutAWordIsNoticed) {
    service.setHandler([](const test::ArenadFakeService::Request&) {
        return test::ArenadFakeService::Answer{200, {{"status", 0}}};
    });
    std::string failure;
    bool unreachable = false;
    auto connection = ArenadConnection::open(ArenadServiceAddress::fromEnvironment(), &failure, &unreachable);
    ASSERT_TRUE(connection) << failure;
    int fd = boost::beast::get_lowest_layer(connection->stream()).socket().native_handle();
    auto option = [fd](int level, int name) {
        int value = -1;
        socklen_t length = sizeof value;
        EXPECT_EQ(::getsockopt(fd, level, name, &value, &length), 0);
        return value;
    };
    EXPECT_EQ(option(SOL_SOCKET, SO_KEEPALIVE), 1);
    EXPECT_EQ(option(IPPROTO_TCP, TCP_KEEPIDLE), ArenadProbeIdleSeconds);
    EXPECT_EQ(option(IPPROTO_TCP, TCP_KEEPINTVL), ArenadProbeIntervalSeconds);
    EXPECT_EQ(option(IPPROTO_TCP, TCP_KEEPCNT), ArenadProbeCount);
    // Found out within a quarter of the longest exchange, well before a caller gives up.
    EXPECT_LE(std::chrono::seconds(ArenadProbeIdleSeconds + ArenadProbeIntervalSeconds * ArenadProbeCount),
              ArenadExchangeTimeout() / 4);
}

TEST_F(ArenadLinkTest, OnlyTheTrustedServiceIsSpokenTo) {
    service.setHandler([](const test::ArenadFakeService::Request&) {
        return test::ArenadFakeService::Answer{200, {{"status", 0}}};
    });
    ::setenv("LUDORA_SERVICE_FINGERPRINT", std::string(64, '0').c_str(), 1);
    auto forwarded = forward("ld-submit-score", SysDictionary{{"value", 5}});
    ASSERT_TRUE(forwarded.answer->error);
    EXPECT_TRUE(forwarded.answer->error->is(LDErrorDomain, 3));
    EXPECT_FALSE(forwarded.unreachable);
    EXPECT_TRUE(service.requests().empty()); // nothing, not even the operation's name, reached it

    // Without a pin the system's roots decide, and they do not know this certificate.
    ::unsetenv("LUDORA_SERVICE_FINGERPRINT");
    EXPECT_TRUE(forward("ld-submit-score").answer->error);
    EXPECT_TRUE(service.requests().empty());
}

TEST(ArenadPictureAddress, OnlyTheServicesPicturesAndLoopbackAreFetched) {
    ArenadServiceAddress service{"service.example", "8443"};
    struct Case {
        const char* url;
        bool allowed;
        bool viaService;
    };
    const Case cases[] = {
        {"https://service.example:8443/v1/pictures/a.png", true, true},
        {"HTTPS://SERVICE.example:8443/v1/pictures/a.png", true, true},
        {"https://service.example/v1/pictures/a.png", false, false}, // another port
        {"http://service.example:8443/v1/pictures/a.png", false, false},
        {"https://elsewhere.example:8443/a.png", false, false},
        {"https://user@service.example:8443/a.png", false, false},
        {"http://127.0.0.1:9000/a.png", true, false},
        {"http://localhost/a.png", true, false},
        {"http://[::1]:80/a.png", true, false},
        {"file:///etc/passwd", false, false},
        {"ftp://127.0.0.1/a.png", false, false},
        {"http://127.0.0.1/a b", false, false},
        {"not a url", false, false},
    };
    for (const Case& each : cases) {
        auto address = ArenadPictureAddressFor(each.url, service);
        EXPECT_EQ(address.allowed, each.allowed) << each.url;
        EXPECT_EQ(address.viaService, each.viaService) << each.url;
    }
}

} // namespace

namespace {

// The user's own loopback service, started by whoever needs it first: here on a port of the test's, by a stand-in
// for arenet that notes each start and then runs the real one.
TEST(ArenadLoopbackService, StartsThatMeetStartOneServiceWhichIsThenTrustedByItsOwnFingerprint) {
    std::string arenet = std::string(LUDORA_BUILD_BINARY_DIR) + "/bin/arenet";
    if (::access(arenet.c_str(), X_OK) != 0)
        GTEST_SKIP() << "arenet is not built";
    test::TemporaryFolder folder;
    boost::asio::io_context context;
    boost::asio::ip::tcp::acceptor probe(context, {boost::asio::ip::make_address("127.0.0.1"), 0});
    std::string port = std::to_string(probe.local_endpoint().port());
    probe.close();
    std::filesystem::path starts = folder.path() / "starts";
    auto tool = folder.write("arenet", "#!/bin/sh\necho \"$@\" >> '" + starts.string() + "'\nexec '" + arenet +
                                           "' serve --port " + port + " --idle 5\n");
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
    ::setenv("LUDORA_ARENET", tool.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (folder.path() / "data").c_str(), 1);
    ::unsetenv("LUDORA_SERVICE");
    ::unsetenv("LUDORA_SERVICE_FINGERPRINT");

    ArenadServiceAddress address{"127.0.0.1", port, true};
    std::vector<std::thread> starters;
    std::atomic<int> started{0};
    for (int i = 0; i < 3; ++i)
        starters.emplace_back([&] {
            std::string failure;
            started += ArenadStartLoopbackService(address, &failure);
        });
    for (std::thread& starter : starters)
        starter.join();
    EXPECT_EQ(started, 3);
    std::ifstream noted(starts);
    std::string first, second;
    std::getline(noted, first);
    EXPECT_EQ(first, "serve");
    EXPECT_FALSE(std::getline(noted, second)) << "started twice";

    // Its certificate is trusted by the fingerprint it wrote; a silent sign-in without a token is refused.
    ArenadLink link(address);
    ArenadCaller caller{{"org.example.game", "1", ""}, "DEVICE-1", ""};
    auto forwarded = ArenadForward(link, "ld-authenticate-user", SysDictionary{{"header-key", "ld-authenticate-user"}},
                                   std::nullopt, caller);
    ASSERT_TRUE(forwarded.answer->error);
    EXPECT_EQ(forwarded.status, 5000);
    EXPECT_TRUE(forwarded.answer->error->is(LDErrorDomain, 6));
    ::unsetenv("LUDORA_ARENET");
    ::unsetenv("XDG_DATA_HOME");
}

} // namespace
