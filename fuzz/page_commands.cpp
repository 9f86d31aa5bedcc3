// Hands outside bytes to the account screen as a command that its page sends (an address such as
// "navbar:title:Edit" or "ludora:status:0:player-id:P-;1"), the way the page of the service's own origin drives
// it: the screen sets its bar, asks in an alert (whose first button is then pressed), signs in or ends. Nothing
// may crash, read out of bounds or leak; the screen must still be usable for the next command.
//
// The screen runs headless over a scripted web engine; no daemon is there, so what it sends to one fails.
#include "support/web/SysScriptedWebEngine.h"

#include "ludora/host/base/SysBundle.h"
#include "ludora/host/ui/SysButtonPanel.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysViewController.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/screens/account/LDAccountViewController.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace ludora;

namespace {

constexpr const char* SetupPage = "https://service.test/account/setup";

struct Stage {
    std::unique_ptr<SysUIDriver> driver;
    Ref<test::SysScriptedWebEngine> engine;
    Ref<SysViewController> root;
};

Stage& stage() {
    static Stage shared;
    return shared;
}

void settle() {
    Stage& s = stage();
    for (int i = 0; i < 4; ++i) {
        s.driver->runMainQueue();
        s.driver->advance(1);
    }
    s.driver->runMainQueue();
}

} // namespace

extern "C" const char* __lsan_default_suppressions();

// Fontconfig keeps its configuration for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ::setenv("LUDORA_ARENAD", "/nonexistent", 1); // never start a daemon
    static char folder[] = "/tmp/ludora-fuzz-pages-XXXXXX";
    if (::mkdtemp(folder)) {
        ::setenv("LUDORA_HOME", folder, 1);
        std::atexit([] { std::filesystem::remove_all(folder); });
    }
    auto bundle = SysBundle::mainBundle();
    bundle->setInfoDictionaryValue(SysBundleIdentifierKey, "org.example.tiles");
    bundle->setInfoDictionaryValue(SysBundleVersionKey, "1.0");
    Stage& s = stage();
    s.driver = std::make_unique<SysUIDriver>();
    LDServerWebViewController::setWebEngineFactory([] { return stage().engine; });
    s.root = make<SysViewController>();
    s.driver->window()->setRootViewController(s.root);
    s.driver->runMainQueue();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    Stage& s = stage();
    // A screen closes its engine as it goes, so each one has an engine of its own.
    s.engine = make<test::SysScriptedWebEngine>();
    s.engine->page(SetupPage, {});
    LDAccountScreenSettings settings;
    settings.mode = size > 0 && bytes[0] % 2 ? LDAccountScreenMode::edit : LDAccountScreenMode::setup;
    settings.url = SetupPage;
    auto screen = LDAccountViewController::createWithSettings(settings);
    screen->setCompletionHandler([] {});
    s.root->presentViewControllerAnimatedCompletion(make<SysNavigationController>(screen), false);
    settle();

    std::string command(reinterpret_cast<const char*>(bytes), size);
    s.engine->pageSends({command});
    settle();
    if (!s.driver->shownAlerts().empty()) {
        (void)s.driver->pressAlertButton(0);
        settle();
    }
    s.engine->pageSends({"navbar:title:Again"});
    settle();

    SysButtonPanel::removeAllPanelsWithoutNotice();
    if (s.root->presentedViewController())
        s.root->dismissViewControllerAnimatedCompletion(false);
    settle();
    return 0;
}
