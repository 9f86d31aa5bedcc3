// Two matched devices, each behind an address translator of its own, with the service on the network between
// them, all in network namespaces that the test makes itself (a user namespace, so no privilege is needed):
//
//     dev1 192.0.2.2 -- 192.0.2.1 nat1 198.51.100.2 -- 198.51.100.1 service 203.0.113.1 -- 203.0.113.2 nat2
//                                                                                     192.0.2.129 -- 192.0.2.130 dev2
//
// Each translator masquerades its home and drops what comes from outside unasked, as a home router does. The
// service listens on every address, so each device reaches it, its address probe and its relay at another
// address. First the two connect directly: datagrams cross the service's network, and none reaches its relay.
// Then, with UDP between the two translators dropped, they connect through the relay. Each device is the relay
// scene's device test run again in its namespace; the scene itself runs in the test program started once more
// inside the namespaces.

#include "players/support/LDServiceScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

using namespace ludora;
using namespace ludora::test;

namespace {

namespace fs = std::filesystem;

/// What the setup script answers when the namespaces cannot be had.
constexpr int CannotSetUp = 77;
constexpr const char* servicePort = "47800";

std::string toolPath(const std::string& name) {
    for (const char* folder : {"/usr/sbin/", "/usr/bin/", "/sbin/", "/bin/"})
        if (::access((folder + name).c_str(), X_OK) == 0)
            return folder + name;
    return {};
}

/// The commands that make the network, run in the new namespaces; `blocked` drops UDP between the translators.
std::vector<std::string> networkCommands(bool blocked) {
    std::vector<std::string> commands = {"mkdir -p /run/netns", "mount -t tmpfs tmpfs /run/netns", "ip link set lo up",
                                         "sysctl -qw net.ipv4.ip_forward=1"};
    const char* outside[] = {"198.51.100", "203.0.113"};
    const char* home[] = {"192.0.2.1/25", "192.0.2.129/25"};
    const char* device[] = {"192.0.2.2/25", "192.0.2.130/25"};
    const char* gateway[] = {"192.0.2.1", "192.0.2.129"};
    for (int i = 0; i < 2; ++i) {
        std::string n = std::to_string(i + 1), nat = "nat" + n, dev = "dev" + n;
        std::string net = outside[i];
        for (const std::string& command :
             {"ip netns add " + nat, "ip netns add " + dev,
              "ip link add wan" + n + " type veth peer name out netns " + nat,
              "ip addr add " + net + ".1/24 dev wan" + n, "ip link set wan" + n + " up",
              "ip -n " + nat + " link set lo up", "ip -n " + nat + " addr add " + net + ".2/24 dev out",
              "ip -n " + nat + " link set out up", "ip -n " + nat + " route add default via " + net + ".1",
              "ip -n " + nat + " link add home type veth peer name eth netns " + dev,
              "ip -n " + nat + " addr add " + home[i] + " dev home", "ip -n " + nat + " link set home up",
              "ip -n " + dev + " link set lo up", "ip -n " + dev + " addr add " + device[i] + " dev eth",
              "ip -n " + dev + " link set eth up", "ip -n " + dev + " route add default via " + gateway[i],
              "ip netns exec " + nat + " sysctl -qw net.ipv4.ip_forward=1",
              "ip netns exec " + nat + " nft -f \"$SCENE/translator.nft\""})
            commands.push_back(command);
    }
    commands.push_back(std::string("nft -f \"$SCENE/") + (blocked ? "blocked" : "open") + ".nft\"");
    return commands;
}

// The translators: masquerade towards the outside and drop what arrives from there unasked (dropped before the
// connection tracker keeps it, so that a peer's early datagram does not take the port that a later reply needs).
const char* const translatorRules = R"(table ip translator {
  chain outgoing {
    type nat hook postrouting priority 100
    oifname "out" masquerade
  }
  chain incoming {
    type filter hook input priority 0
    iifname "out" ct state new drop
  }
  chain passing {
    type filter hook forward priority 0
    iifname "out" ct state new drop
  }
}
)";

// The service's network counts the UDP that crosses between the translators and the UDP that reaches the service
// beside its probe ports (the relay); with `drop`, what would cross is dropped.
std::string networkRules(bool drop) {
    return std::string(R"(table inet scene {
  counter crossed {
  }
  counter relayed {
  }
  chain passing {
    type filter hook forward priority 0
    meta l4proto udp counter name crossed)") +
           (drop ? " drop" : "") + R"(
  }
  chain incoming {
    type filter hook input priority 0
    udp dport != 47810-47813 counter name relayed
  }
}
)";
}

/// The packets that a named counter of the scene's table counted; -1 when it cannot be read.
long counted(const std::string& nft, const std::string& name) {
    Child list({nft, "list", "counter", "inet", "scene", name});
    std::string text = list.readAll();
    list.wait();
    std::smatch found;
    if (!std::regex_search(text, found, std::regex("packets ([0-9]+)")))
        return -1;
    return std::stol(found[1]);
}

} // namespace

// Inside the namespaces: the service on every address, and the two devices in theirs.
TEST(LDMatchNatHub, DISABLED_ServesTwoTranslatedDevices) {
    fs::path scene = variable("SCENE");
    std::string data = (scene / "service").string();
    Child service({sceneBinaries + "arenet", "--data", data, "serve", "--listen", "0.0.0.0", "--port", servicePort,
                   "--public-url", std::string("https://198.51.100.1:") + servicePort, "--idle", "0"});
    std::string serving = service.readLine();
    ASSERT_EQ(serving.rfind("arenet: serving ", 0), 0u) << serving;
    std::string fingerprint;
    std::ifstream(data + "/certificate.sha256") >> fingerprint;

    // Each device reaches the service at the address on its own side.
    const char* reached[] = {"198.51.100.1", "203.0.113.1"};
    const char* names[] = {"ann", "bob"};
    auto environment = [&](int i) {
        std::string home = (scene / names[i]).string();
        fs::create_directories(home);
        return std::vector<std::string>{"LUDORA_TEST_DEVICE=" + home,
                                        "LUDORA_HOME=" + home,
                                        std::string("LUDORA_SERVICE=https://") + reached[i] + ":" + servicePort,
                                        "LUDORA_SERVICE_FINGERPRINT=" + fingerprint,
                                        "LUDORA_DAEMON_IDLE=30",
                                        "XDG_DATA_HOME=" + (scene / "data").string(),
                                        "LUDORA_TEST_SHARED=" + (scene / "shared").string(),
                                        std::string("LUDORA_TEST_ACCOUNT=") + names[i] + "@example.org",
                                        "LUDORA_TEST_PREEMPTIVE=0"};
    };
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::vector<std::unique_ptr<Child>> devices;
    for (int i = 0; i < 2; ++i)
        devices.push_back(std::make_unique<Child>(
            std::vector<std::string>{toolPath("nsenter"), "--net=/run/netns/dev" + std::to_string(i + 1), "--", self,
                                     "--gtest_also_run_disabled_tests",
                                     "--gtest_filter=LDMatchRelayDevice.DISABLED_PlaysThroughTheRelay"},
            environment(i)));
    for (int i = 0; i < 2; ++i) {
        std::string output = devices[static_cast<std::size_t>(i)]->readAll();
        EXPECT_EQ(devices[static_cast<std::size_t>(i)]->wait(), 0) << output << daemonLogs((scene / names[i]).string());
    }
    for (int i = 0; i < 2; ++i)
        stopDaemon(environment(i));

    std::string nft = toolPath("nft");
    std::cout << "crossed " << counted(nft, "crossed") << " relayed " << counted(nft, "relayed") << std::endl;
}

class LDMatchNatScene : public testing::TestWithParam<bool> {};

TEST_P(LDMatchNatScene, TwoDevicesBehindAddressTranslatorsConnect) {
    bool blocked = GetParam();
    std::string unshare = toolPath("unshare"), nsenter = toolPath("nsenter");
    if (unshare.empty() || nsenter.empty() || toolPath("ip").empty() || toolPath("nft").empty())
        GTEST_SKIP() << "skipped: the scene needs unshare, nsenter, ip and nft (packages util-linux, iproute2 and "
                        "nftables)";
    {
        Child probe({unshare, "-rnm", toolPath("true")});
        probe.readAll();
        if (probe.wait() != 0)
            GTEST_SKIP() << "skipped: this machine gives no user and network namespaces (unshare -rnm fails)";
    }

    // The service runs inside the namespaces, so this scene starts it there itself.
    SceneFolder scene;
    auto& folder = scene.folder;
    ASSERT_EQ(scene.loadSceneGame(), 0);
    ASSERT_EQ(scene.addPlayers({"ann", "bob"}), 0);
    folder.write("translator.nft", translatorRules);
    folder.write("open.nft", networkRules(false));
    folder.write("blocked.nft", networkRules(true));

    std::ostringstream script;
    script << "fail() { echo \"cannot set up the network: $1\"; exit " << CannotSetUp << "; }\n";
    for (const std::string& command : networkCommands(blocked))
        script << command << " || fail '" << command << "'\n";
    script << "exec \"$1\" --gtest_also_run_disabled_tests "
              "--gtest_filter=LDMatchNatHub.DISABLED_ServesTwoTranslatedDevices\n";
    fs::path setup = folder.write("setup.sh", script.str());

    std::string self = fs::read_symlink("/proc/self/exe").string();
    Child hub({unshare, "-rnm", "--propagation", "private", "/bin/sh", setup.string(), self},
              {"SCENE=" + folder.path().string(), "PATH=/usr/sbin:/usr/bin:/sbin:/bin"});
    std::string output = hub.readAll();
    int status = hub.wait();
    if (status == CannotSetUp)
        GTEST_SKIP() << "skipped: " << output;
    ASSERT_EQ(status, 0) << output;

    std::smatch found;
    ASSERT_TRUE(std::regex_search(output, found, std::regex("crossed (-?[0-9]+) relayed (-?[0-9]+)"))) << output;
    long crossed = std::stol(found[1]), relayed = std::stol(found[2]);
    EXPECT_GT(crossed, 0) << "the devices tried each other directly";
    if (blocked)
        EXPECT_GT(relayed, 0) << "the link ran through the relay";
    else
        EXPECT_EQ(relayed, 0) << "a direct link needs no relay";
}

INSTANTIATE_TEST_SUITE_P(Translators, LDMatchNatScene, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "UDPBetweenThemBlocked" : "Direct";
                         });
