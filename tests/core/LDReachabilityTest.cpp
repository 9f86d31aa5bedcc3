/*
 * Drives reachability through made-up routing tables and checks the status a game would see. Flags
 * are first judged by pure rules, one general and one for the local link; the fixture then writes
 * tables that lead to such flags for real watchers. The table in use and the LUDORA_SERVICE
 * variable are process-wide, so both are put back after a test. Watcher tests also run the main
 * queue, where change notices arrive.
 */
#include "ludora/core/LDReachability.h"
#include "ludora/host/base/SysDeviceFolder.h"
#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/base/SysReachability.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstdlib>
#include <fstream>

using namespace ludora;
using namespace std::chrono_literals;

namespace {

// Short names keep the flag combinations in the table below readable; they are single bits and are
// joined with |.
constexpr std::uint32_t R = SysReachabilityReachable, Req = SysReachabilityConnectionRequired,
                        Traffic = SysReachabilityConnectionOnTraffic,
                        Intervention = SysReachabilityInterventionRequired, Demand = SysReachabilityConnectionOnDemand,
                        Direct = SysReachabilityIsDirect, Cell = SysReachabilityIsCellular;

// Route lines in the kernel's text form: interface, destination, gateway, flags, mask.
struct RouteLine {
    const char* interface;
    const char* destination;
    const char* gateway;
    const char* flags;
    const char* mask;
};

class LDReachabilityTest : public testing::Test {
protected:
    void SetUp() override { unsetenv("LUDORA_SERVICE"); }
    // The empty path ends the use of the test table, and the variable must go as well, since it
    // changes the answer when there is no default route.
    void TearDown() override {
        SysReachability::setRouteTableForTesting({});
        unsetenv("LUDORA_SERVICE");
    }
    // Writes a whole table with its header line, replacing the previous one. Only the five columns
    // of RouteLine vary; the others hold fixed numbers that fill the layout.
    void useRoutes(std::initializer_list<RouteLine> routes) {
        auto path = SysDeviceFolder() / "routes";
        std::ofstream file(path, std::ios::trunc);
        file << "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
        for (const auto& r : routes)
            file << r.interface << '\t' << r.destination << '\t' << r.gateway << '\t' << r.flags << "\t0\t0\t100\t"
                 << r.mask << "\t0\t0\t0\n";
        // Closing flushes the text to disk before the path is handed over, so a reader cannot meet
        // a half-written table.
        file.close();
        SysReachability::setRouteTableForTesting(path);
    }
};

// Addresses are hexadecimal with their bytes reversed, as the kernel prints them on little-endian
// machines: 0000FEA9 stands for the bytes A9 FE 00 00, the link-local network. Flags 0001 mean the
// route is up, 0003 that it also goes through a gateway.
const RouteLine kDefaultViaEthernet{"eth0", "00000000", "0101A8C0", "0003", "00000000"};
// Differs from the Ethernet route in interface and gateway; the interface is what makes it count
// as cellular.
const RouteLine kDefaultViaModem{"wwan0", "00000000", "0101000A", "0003", "00000000"};
const RouteLine kLinkLocalDirect{"wlan0", "0000FEA9", "00000000", "0001", "0000FFFF"};
const RouteLine kLinkLocalViaGateway{"eth0", "0000FEA9", "0101A8C0", "0003", "0000FFFF"};

} // namespace

TEST(LDReachabilityRules, NetworkStatusForFlags) {
    // A connection that still has to be made counts as reachable only if it comes up on demand or
    // on traffic without the user's help: adding Intervention to R | Req | Demand turns it to
    // NotReachable. Cellular overrides this and stays reachable even with Req and Intervention
    // set, but without R nothing is reachable.
    const std::pair<std::uint32_t, LDNetworkStatus> table[] = {
        {0, LDNetworkStatus::NotReachable},
        {Req | Cell, LDNetworkStatus::NotReachable},
        {R, LDNetworkStatus::ReachableViaWiFi},
        {R | Req, LDNetworkStatus::NotReachable},
        {R | Req | Demand | Intervention, LDNetworkStatus::NotReachable},
        {R | Req | Demand, LDNetworkStatus::ReachableViaWiFi},
        {R | Req | Traffic, LDNetworkStatus::ReachableViaWiFi},
        {R | Cell, LDNetworkStatus::ReachableViaCellular},
        {R | Cell | Req | Intervention, LDNetworkStatus::ReachableViaCellular},
    };
    for (const auto& [flags, status] : table)
        EXPECT_EQ(LDReachability::networkStatusForFlags(flags), status) << std::hex << flags;
    // The local rule needs both Reachable and Direct; either one alone is not enough.
    EXPECT_EQ(LDReachability::localWiFiStatusForFlags(R | Direct), LDNetworkStatus::ReachableViaWiFi);
    EXPECT_EQ(LDReachability::localWiFiStatusForFlags(R), LDNetworkStatus::NotReachable);
    EXPECT_EQ(LDReachability::localWiFiStatusForFlags(Direct), LDNetworkStatus::NotReachable);
}

TEST_F(LDReachabilityTest, DefaultRouteByTheRouteTable) {
    auto internet = LDReachability::reachabilityForInternetConnection();
    ASSERT_TRUE(internet);
    // The watcher already exists when the tables change, so each question about the status must
    // consult the table in use at that moment.
    useRoutes({kDefaultViaEthernet});
    EXPECT_EQ(internet->currentReachabilityStatus(), LDNetworkStatus::ReachableViaWiFi);
    useRoutes({kDefaultViaModem});
    EXPECT_EQ(internet->currentReachabilityStatus(), LDNetworkStatus::ReachableViaCellular);
    EXPECT_FALSE(internet->connectionRequired());
}

TEST_F(LDReachabilityTest, WithoutADefaultRouteOnlyALoopbackServiceIsReachable) {
    auto internet = LDReachability::reachabilityForInternetConnection();
    useRoutes({kLinkLocalDirect});
    // With only a link-local route, the answer depends on the host of the service. An unset
    // variable counts as reachable, like a loopback host. The last entry merely begins with a
    // loopback address, so the host must be compared as a whole and not by its prefix.
    const std::pair<const char*, LDNetworkStatus> services[] = {
        {nullptr, LDNetworkStatus::ReachableViaWiFi},
        {"http://127.0.0.1:7000/", LDNetworkStatus::ReachableViaWiFi},
        {"https://localhost", LDNetworkStatus::ReachableViaWiFi},
        {"http://[::1]:80", LDNetworkStatus::ReachableViaWiFi},
        {"https://arenet.example.org/", LDNetworkStatus::NotReachable},
        {"http://127.0.0.1.example.org/", LDNetworkStatus::NotReachable},
    };
    for (const auto& [service, status] : services) {
        if (service)
            setenv("LUDORA_SERVICE", service, 1);
        else
            unsetenv("LUDORA_SERVICE");
        EXPECT_EQ(internet->currentReachabilityStatus(), status) << (service ? service : "(none)");
    }
}

TEST_F(LDReachabilityTest, UnreadableTablesAnswerNotReachable) {
    auto internet = LDReachability::reachabilityForInternetConnection();
    // A table that cannot be opened is not an error for the caller; it reads as no connection, and
    // no connection is said to be required.
    SysReachability::setRouteTableForTesting(SysDeviceFolder() / "no-such-table");
    EXPECT_EQ(internet->currentReachabilityStatus(), LDNetworkStatus::NotReachable);
    EXPECT_FALSE(internet->connectionRequired());
}

TEST_F(LDReachabilityTest, TargetsThatCannotBeMade) {
    // The structure is the IPv4 one but claims the IPv6 family, and the factory answers null. A
    // null address, an empty host name and a name with forbidden characters are refused in the
    // same way.
    sockaddr_in wrongFamily{};
    wrongFamily.sin_family = AF_INET6;
    EXPECT_FALSE(LDReachability::reachabilityWithAddress(&wrongFamily));
    EXPECT_FALSE(LDReachability::reachabilityWithAddress(nullptr));
    EXPECT_FALSE(LDReachability::reachabilityWithHostName(""));
    EXPECT_FALSE(LDReachability::reachabilityWithHostName("bad name;rm"));
    auto host = LDHostReachability::reachabilityWithHostName("localhost");
    ASSERT_TRUE(host);
    EXPECT_EQ(host->hostName(), "localhost");
    EXPECT_EQ(host->currentReachabilityStatus(), LDNetworkStatus::ReachableViaWiFi);
    EXPECT_EQ(LDReachability::reachabilityWithHostName("127.0.0.1")->currentReachabilityStatus(),
              LDNetworkStatus::ReachableViaWiFi);
}

TEST_F(LDReachabilityTest, LocalLinkWatcherJudgesByDirectButNotifiesByTheGeneralRule) {
    useRoutes({kDefaultViaEthernet, kLinkLocalDirect});
    auto wifi = LDReachability::reachabilityForLocalWiFi();
    ASSERT_TRUE(wifi && wifi->isLocalWiFi());
    EXPECT_EQ(wifi->currentReachabilityStatus(), LDNetworkStatus::ReachableViaWiFi);

    std::vector<std::int64_t> notices;
    auto subscription = SysNotificationCenter::defaultCenter().addObserver(
        LDNetworkReachabilityChangedNotification, wifi.get(), [&](const SysNotification& n) {
            // Notices must be delivered on the main thread, whichever thread saw the change.
            EXPECT_TRUE(SysQueue::isMainThread());
            notices.push_back(n.userInfo.at(LDNetworkStatusKey).int64Value());
        });
    ASSERT_TRUE(wifi->startNotifier());
    // The link-local network is now reached through a gateway, so it is still reachable but no
    // longer direct. The watcher's own status becomes NotReachable, while the notice carries 1,
    // because it follows the general rule, which does not ask for Direct.
    useRoutes({kDefaultViaEthernet, kLinkLocalViaGateway});
    EXPECT_EQ(wifi->currentReachabilityStatus(), LDNetworkStatus::NotReachable);
    // Waiting has to run the main queue: a plain sleep would block the very thread that delivers
    // the notice.
    ASSERT_TRUE(SysMainQueue::runUntil([&] { return !notices.empty(); }, 5s));
    EXPECT_EQ(notices, std::vector<std::int64_t>{1});

    wifi->stopNotifier();
    useRoutes({});
    // Runs whatever is still queued, so a notice sent in spite of the stop would be counted here.
    SysMainQueue::drain();
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(LDReachabilityTest, AReleasedWatcherStopsQuietly) {
    useRoutes({kDefaultViaEthernet});
    auto watcher = LDReachability::reachabilityForInternetConnection();
    int notices = 0;
    // Listens without naming a sender, so a late notice is counted even though the watcher itself
    // is gone.
    auto subscription = SysNotificationCenter::defaultCenter().addObserver(
        LDNetworkReachabilityChangedNotification, nullptr, [&](const SysNotification&) { ++notices; });
    ASSERT_TRUE(watcher->startNotifier());
    // Lets go of the watcher while its notifier is still running, with no call to stopNotifier;
    // the route change that follows must go unreported.
    watcher.reset();
    useRoutes({kDefaultViaModem});
    SysMainQueue::drain();
    EXPECT_EQ(notices, 0);
}
