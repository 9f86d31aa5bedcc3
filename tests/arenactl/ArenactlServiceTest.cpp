// arenactl against a real service: the device tool signs the device in as no game of its own.

#include "players/support/LDServiceScene.h"
#include "support/ProgramRun.h"

namespace ludora::test {
namespace {

const std::string arenactl = std::string(LUDORA_BUILD_BINARY_DIR) + "/bin/arenactl";

TEST(ArenactlServiceTest, SetupAccountSignsTheDeviceInAndSaysSo) {
    TemporaryFolder folder;
    std::string data = (folder.path() / "service").string();
    const std::string password = "a long password for tests";
    ASSERT_EQ(
        runTool({sceneBinaries + "arenet", "--data", data, "accounts", "add", "ann@example.org", "--alias", "Ann"},
                password + "\n"),
        0);
    SceneService service(data);
    std::string device = (folder.path() / "device").string();
    std::map<std::string, std::string> environment{{"XDG_DATA_HOME", (folder.path() / "data").string()}};
    for (const std::string& variable : service.deviceEnvironment(device)) {
        auto equals = variable.find('=');
        environment[variable.substr(0, equals)] = variable.substr(equals + 1);
    }
    ProgramRun wrong = runProgram(arenactl, {"setup-account", "ann@example.org"}, environment, "not it\n");
    EXPECT_EQ(wrong.status, 1) << wrong.err;
    ProgramRun setup = runProgram(arenactl, {"setup-account", "ann@example.org"}, environment, password + "\n");
    EXPECT_EQ(setup.status, 0) << setup.err;
    EXPECT_EQ(setup.err, "");
    ProgramRun status = runProgram(arenactl, {"status"}, environment);
    EXPECT_EQ(status.status, 0) << status.err;
    EXPECT_NE(status.out.find("signed in: Ann (account ann@example.org"), std::string::npos) << status.out;
    runProgram(arenactl, {"stop"}, environment);
}

} // namespace
} // namespace ludora::test
