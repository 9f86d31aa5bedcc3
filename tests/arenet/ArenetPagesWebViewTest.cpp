// The set-up page in the real web view, as a player fills it in: the command that the page sends, and a
// picture of the page over the felt. Skipped where no browser is installed.

#include "ArenetTestService.h"

#include "arenet/ArenetPageHtml.h"

#include "ludora/host/base/SysQueue.h"
#include "ludora/host/draw/DwImage.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/host/web/SysWebBrowser.h"
#include "ludora/host/web/SysWebView.h"

#include <gtest/gtest.h>

namespace ludora::arenet::test {
namespace {

/// Lets the service's pages load and keeps every command.
class CommandsDelegate : public SysWebViewDelegate {
public:
    std::vector<std::string> commands;
    std::vector<std::map<std::string, std::string>> sent;
    /// The identity fields given to every page, as the web screen gives them.
    std::map<std::string, std::string> identity;
    int finished = 0;
    int failed = 0;

    bool webViewShouldStartLoadWithRequestNavigationType(const Ref<SysWebView>&,
                                                         const Ref<SysMutableURLRequest>& request,
                                                         SysWebViewNavigationType) override {
        if (request->url().rfind("https:", 0) == 0) {
            for (const auto& [name, value] : identity)
                request->setValueForHTTPHeaderField(value, name);
            sent.emplace_back(request->allHTTPHeaderFields().begin(), request->allHTTPHeaderFields().end());
            return true;
        }
        commands.push_back(request->url());
        return false;
    }
    void webViewDidFinishLoad(const Ref<SysWebView>&) override { ++finished; }
    void webViewDidFailLoadWithError(const Ref<SysWebView>&, const Ref<SysError>&) override { ++failed; }
};

bool runUntil(const std::function<bool()>& done) {
    return SysMainQueue::runUntil(done, std::chrono::seconds(20));
}

TEST(ArenetPagesWebViewTest, TheSetupPageSendsTheNewAccountToTheScreenOnSubmit) {
    if (!SysWebBrowser::executable())
        GTEST_SKIP() << "no browser installed (the chromium package)";
    ArenetTestService service;
    auto key = SysWebBrowser::publicKeyDigestOfCertificate(service.certificatePEM());
    ASSERT_TRUE(key);
    SysWebBrowser::setTrustedPublicKeys({*key});
    {
        SysUIDriver driver;
        // The screen's felt behind the transparent page.
        auto felt = make<SysView>(DwRect{0, 0, 320, 480});
        felt->setBackgroundColor(SysColor::colorWithRGBA(0.11, 0.36, 0.16, 1));
        driver.window()->addSubview(felt);
        auto view = make<SysWebView>(DwRect{0, 0, 320, 480});
        felt->addSubview(view);
        auto delegate = std::make_shared<CommandsDelegate>();
        view->setDelegate(delegate);
        std::string base = "https://127.0.0.1:" + std::to_string(service.port());
        view->loadRequest(make<SysMutableURLRequest>(base + "/account/setup?email=ann%40example.org"));
        ASSERT_TRUE(runUntil([&] { return delegate->finished + delegate->failed > 0; }));
        ASSERT_EQ(delegate->failed, 0);
        ASSERT_TRUE(runUntil([&] { return view->pagePicture() != nullptr; }));
        // The picture shows the page as it stands; give the screencast a frame after the load.
        ASSERT_TRUE(runUntil([&] { return view->pagePicture()->size().height >= 480; }));
        driver.savePNG(LUDORA_BUILD_BINARY_DIR "/account-setup-page.png");

        // The player types a nickname with a quote and a colon in it, and two passwords that differ: the page
        // comes back with the error beside the field.
        view->evaluateScript("document.getElementById('alias').value = 'Ann \"the\": first';"
                             "document.getElementById('password').value = 'long enough';"
                             "document.getElementById('password-again').value = 'long enouhg';"
                             "document.querySelector('button[type=submit]').click();");
        ASSERT_TRUE(runUntil([&] { return delegate->finished + delegate->failed > 1; }));
        ASSERT_EQ(delegate->failed, 0);
        ASSERT_TRUE(delegate->commands.empty());
        ASSERT_FALSE(delegate->sent.empty());
        view->evaluateScript("document.getElementById('password-again').scrollIntoView();");
        ASSERT_TRUE(runUntil([&] { return view->pageScrollOffset().y > 0; }));
        driver.savePNG(LUDORA_BUILD_BINARY_DIR "/account-setup-page-error.png");

        view->evaluateScript("document.getElementById('password').value = 'long enough';"
                             "document.getElementById('password-again').value = 'long enough';"
                             "document.querySelector('button[type=submit]').click();");
        ASSERT_TRUE(runUntil([&] { return !delegate->commands.empty(); }));
        ASSERT_EQ(delegate->commands.size(), 1u);
        const std::string& command = delegate->commands[0];
        std::optional<ArenetAccount> made;
        {
            std::lock_guard guard(service.service().database().lock());
            made = ArenetAccounts::byName(service.service().database(), "ann@example.org");
        }
        ASSERT_TRUE(made) << command.substr(0, 30);
        std::string playerID = ArenetPageCommand::encode(made->playerID, false);
        EXPECT_EQ(command.rfind("ludora:status:0:player-id:" + playerID + ":auth-token:", 0), 0u);
        EXPECT_NE(command.find(":vantor-id:%61nn%40example.org:alias:%41nn%20%22the%22%3A%20first"), std::string::npos);
        EXPECT_EQ(made->alias, "Ann \"the\": first");

        // The new account's edit page, with its photo button, for a look.
        std::string token;
        auto at = command.find(":auth-token:");
        token = command.substr(at + 12, command.find(':', at + 12) - at - 12);
        for (std::size_t dash = 0; (dash = token.find("--", dash)) != std::string::npos; ++dash)
            token.erase(dash, 1);
        delegate->identity = {{"x-ld-player-id", made->playerID}, {"x-ld-auth-token", token}};
        int loaded = delegate->finished;
        Ref<SysImage> before = view->pagePicture();
        view->loadRequest(make<SysMutableURLRequest>(base + "/account/edit"));
        ASSERT_TRUE(runUntil([&] { return delegate->finished > loaded; }));
        ASSERT_EQ(delegate->commands.size(), 1u) << "the token opens the edit page";
        // The edit page has light fields below its header, where the page before it had none.
        ASSERT_TRUE(runUntil([&] {
            auto shown = view->pagePicture();
            if (!shown || shown == before)
                return false;
            for (int y = 80; y < 400; y += 4)
                if (shown->dwImage()->pixelAt(160, y).alpha > 0.9 && shown->dwImage()->pixelAt(160, y).red > 0.9)
                    return true;
            return false;
        })) << "a frame of the edit page";
        driver.savePNG(LUDORA_BUILD_BINARY_DIR "/account-edit-page.png");
        view->removeFromSuperview();
    }
    SysWebBrowser::setTrustedPublicKeys({});
}

} // namespace
} // namespace ludora::arenet::test
