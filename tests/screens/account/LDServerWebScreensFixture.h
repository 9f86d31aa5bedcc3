#pragma once

// The web screens over a scripted engine: a handset window, a root screen that presents the web
// screen in a navigation controller, the sign-in's alerts and a daemon that answers as told.

#include "screens/account/LDSignInAlertsFixture.h"
#include "support/web/SysScriptedWebEngine.h"

#include "ludora/core/records/LDStoreBagResponse.h"
#include "ludora/host/ui/SysBarButtonItem.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/host/ui/SysViewController.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/screens/account/LDServerWebViewController.h"

namespace ludora {

inline constexpr const char* servicePage = "https://service.test/account/edit";

class LDServerWebScreensFixture : public LDSignInAlertsFixture {
protected:
    void SetUp() override {
        LDSignInAlertsFixture::SetUp();
        engine = make<test::SysScriptedWebEngine>();
        LDServerWebViewController::setWebEngineFactory([engine = engine] { return engine; });
        root = make<SysViewController>();
        driver->window()->setRootViewController(root);
        driver->runMainQueue();
    }
    void TearDown() override {
        LDServerWebViewController::setWebEngineFactory(nullptr);
        if (root->presentedViewController())
            root->dismissViewControllerAnimatedCompletion(false);
        driver->runMainQueue();
        LDSignInAlertsFixture::TearDown();
    }

    /// Presents `screen` in a navigation controller, as its creators do, with a handler that counts.
    void show(const Ref<LDServerWebViewController>& screen) {
        auto counter = finished;
        screen->setCompletionHandler([counter] { ++*counter; });
        root->presentViewControllerAnimatedCompletion(make<SysNavigationController>(screen), false);
        settle();
    }
    /// Lets the main queue and the engine's turns run, and any alert animation end.
    void settle() {
        for (int i = 0; i < 4; ++i) {
            driver->runMainQueue();
            driver->advance(1);
        }
        driver->runMainQueue();
    }
    /// A page of the service that sends `commands` once loaded.
    void page(const std::string& url, std::vector<std::string> commands = {}) {
        test::ScriptedPage scripted;
        scripted.commands = std::move(commands);
        engine->page(url, scripted);
    }
    void pageSends(std::vector<std::string> commands) {
        engine->pageSends(std::move(commands));
        settle();
    }
    static Ref<LDStoreBagResponse> storeBag(std::optional<std::string> token, SysDictionary result = {}) {
        auto answer = LDStoreBagResponse::response();
        answer->authToken = std::move(token);
        answer->result = std::move(result);
        return answer;
    }
    /// The alert on top with the web screens' tag, or none.
    Ref<SysAlertView> webAlert(LDServerWebAlertTag tag) const {
        Ref<SysAlertView> alert = topAlert();
        return alert && alert->tag() == int(tag) ? alert : nullptr;
    }

    Ref<test::SysScriptedWebEngine> engine;
    Ref<SysViewController> root;
    std::shared_ptr<int> finished = std::make_shared<int>(0);
};

} // namespace ludora
