// arenactl against a real service: the device tool signs the device in as no game of its own.

#include "players/support/LDServiceScene.h"
#include "support/ProgramRun.h"

namespace ludora::test {
namespace {

// Drives the built arenactl binary through sign-in, status and stop, one process per step. The
// runs share one environment map, so what setup-account leaves behind is what status then reads.
// The order matters: the wrong password comes first, while the device is still signed out.
const std::string arenactl = std::string(LUDORA_BUILD_BINARY_DIR) + "/bin/arenactl";

TEST(ArenactlServiceTest, SetupAccountSignsTheDeviceInAndSaysSo) {
    SceneFolder scene;
    const std::string password = scenePassword;
    ASSERT_EQ(scene.addAccount("ann@example.org", "Ann"), 0);
    scene.startService();
    std::map<std::string, std::string> environment;
    // The scene gives NAME=value texts. Splitting at the first equals sign keeps later ones in the
    // value: "A=b=c" becomes A with "b=c".
    for (const std::string& variable : scene.environment("device", "ann@example.org", {})) {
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
    // Ends what the earlier commands left running under this environment; its status is not
    // checked.
    runProgram(arenactl, {"stop"}, environment);
}

} // namespace
} // namespace ludora::test
