// A web screen in the real browser that leaves the service: a link (and a redirect) to another
// HTTPS server of the test's own takes no credentials along, and that server's page cannot drive
// the screen. Skipped where no browser is installed.

#include "host/web/LoopbackPages.h"

#include "ludora/host/base/SysQueue.h"
#include "ludora/host/ui/SysButtonPanel.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysViewController.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/host/web/SysWebBrowser.h"
#include "ludora/host/web/SysWebView.h"
#include "ludora/screens/account/LDServerWebViewController.h"

#include <gtest/gtest.h>

using namespace ludora;
using namespace ludora::test;

namespace {

bool runUntil(SysUIDriver& driver, const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        SysMainQueue::runUntil(done, std::chrono::milliseconds(50));
        driver.advance(0.05);
    }
    return true;
}

bool carriesCredentials(const PageRequest& request) {
    for (const char* field : {"x-ld-player-id", "x-ld-auth-token", "x-ld-device-id", "x-ld-push-token"})
        if (request.fields.count(field))
            return true;
    return false;
}

TEST(LDServerWebOtherSiteScene, AnotherSiteGetsNoTokenAndCannotDriveTheScreen) {
    if (!SysWebBrowser::executable())
        GTEST_SKIP() << "no browser installed (the chromium package)";
    // Pages of earlier tests let go of the browser on the main queue; this one must start afresh to
    // take the two certificates.
    ASSERT_TRUE(SysMainQueue::runUntil([] { return !SysWebBrowser::isStarted(); }, std::chrono::seconds(20)));
    LoopbackPages service(true), stranger(true);
    SysWebBrowser::setTrustedPublicKeys({*SysWebBrowser::publicKeyDigestOfCertificate(service.certificatePEM()),
                                         *SysWebBrowser::publicKeyDigestOfCertificate(stranger.certificatePEM())});
    service.page("/start", {200, "<html><body style=\"margin:0\"><a id=\"out\" href=\"" + stranger.url("/elsewhere") +
                                     "\" style=\"display:block;height:100vh\">Elsewhere</a></body></html>"});
    service.page("/bounce", {302, "", stranger.url("/redirected")});
    // The other site tries every command a service page may give, then goes on to a page of its own,
    // which shows that the commands have all been handed over.
    stranger.page("/elsewhere", {200, R"(<html><body><script>
        var commands = ['navbar:title:Hijacked', 'confirm:title:Hijacked:okCallback:ok:cancelCallback:no',
                        'contacts:', 'photo:', 'ludora:status:0', '/after'];
        var next = 0;
        function send() { if (next < commands.length) { window.location.href = commands[next++]; setTimeout(send, 0); } }
        window.addEventListener('load', function () { setTimeout(send, 0); });
        </script></body></html>)"});
    stranger.page("/after", {200, "<html><body>After</body></html>"});
    stranger.page("/redirected", {200, "<html><body>Redirected</body></html>"});
    {
        SysUIDriver driver;
        auto root = make<SysViewController>();
        driver.window()->setRootViewController(root);
        auto screen = make<LDServerWebViewController>();
        screen->setPlayerID(std::string("G:1"));
        screen->setAuthToken(std::string("a secret token"));
        int finished = 0;
        screen->setCompletionHandler([&] { ++finished; });
        root->presentViewControllerAnimatedCompletion(make<SysNavigationController>(screen), false);
        screen->navigationItem()->setTitle("Account");
        screen->loadURL(service.url("/start"));
        ASSERT_TRUE(
            runUntil(driver, [&] { return !screen->webView()->isLoading() && screen->webView()->pagePicture(); }));
        auto first = service.requestsFor("/start");
        ASSERT_EQ(first.size(), 1u);
        EXPECT_EQ(first[0].fields["x-ld-auth-token"], "a secret token") << "the service's own page has the token";

        ASSERT_TRUE(driver.tap(screen->webView())) << "the player follows the link";
        ASSERT_TRUE(runUntil(driver, [&] { return !stranger.requestsFor("/after").empty(); }));
        for (const char* path : {"/elsewhere", "/after"}) {
            auto sent = stranger.requestsFor(path);
            ASSERT_EQ(sent.size(), 1u) << path;
            EXPECT_FALSE(carriesCredentials(sent[0])) << path;
            EXPECT_TRUE(sent[0].fields.count("user-agent")) << "the other headers still go along";
        }
        driver.advance(1);
        driver.runMainQueue();
        EXPECT_EQ(screen->navigationItem()->title(), "Account") << "no bar of the other site's";
        EXPECT_TRUE(SysButtonPanel::shownPanels().empty()) << "no alert of the other site's";
        EXPECT_FALSE(screen->photoPicker());
        EXPECT_EQ(finished, 0) << "the other site cannot close the screen";
        EXPECT_TRUE(root->presentedViewController());

        // A redirect from the service to the other site also leaves the credentials behind.
        screen->loadURL(service.url("/bounce"));
        ASSERT_TRUE(runUntil(driver, [&] { return !stranger.requestsFor("/redirected").empty(); }));
        EXPECT_EQ(service.requestsFor("/bounce").at(0).fields["x-ld-auth-token"], "a secret token");
        EXPECT_FALSE(carriesCredentials(stranger.requestsFor("/redirected").at(0)));

        root->dismissViewControllerAnimatedCompletion(false);
        driver.runMainQueue();
    }
    SysWebBrowser::setTrustedPublicKeys({});
}

} // namespace
