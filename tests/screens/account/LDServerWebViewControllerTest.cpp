#include "screens/account/LDServerWebScreensFixture.h"

#include "ludora/controls/LDFocusedBarButtonItem.h"
#include "ludora/core/LDDigests.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/host/base/SysDeviceFolder.h"
#include "ludora/host/ui/SysTextField.h"
#include "ludora/host/web/SysWebView.h"
#include "ludora/multiplayer/LDUsageCounters.h"
#include "ludora/screens/account/LDPhotoPicker.h"
#include "ludora/tables/LDBackgroundView.h"

#include <filesystem>
#include <fstream>

namespace ludora {
namespace {

class LDServerWebViewControllerTest : public LDServerWebScreensFixture {
protected:
    /// A base screen on the service's page, shown and loaded.
    Ref<LDServerWebViewController> open(const std::string& url = servicePage) {
        auto screen = make<LDServerWebViewController>();
        screen->setPlayerID("P:1");
        screen->setAuthToken("T-1");
        screen->setPushToken(SysData(std::vector<std::uint8_t>{0xAB, 0x01}));
        show(screen);
        screen->loadURL(url);
        settle();
        return screen;
    }
    /// The fields of the last request that went out to `url`.
    SysHTTPHeaders lastFieldsFor(const std::string& url) const {
        auto sent = engine->sentRequestsFor(url);
        return sent.empty() ? SysHTTPHeaders{} : sent.back().fields;
    }
    static bool has(const SysHTTPHeaders& fields, const std::string& name) { return fields.count(name) > 0; }
};

TEST(LDServerWebValues, DashDecodingReadsOnceFromTheLeftThenUndoesPercentEscapes) {
    struct Case {
        std::string in;
        std::optional<std::string> out;
    };
    for (const Case& c : std::vector<Case>{
             {"--", "-"},
             {"-;", ":"},
             {"--;", "-;"},
             {"---;", "-:"},
             {"-;--;", ":-;"},
             {"a-b-", "a-b-"},
             {"%41nn%20Lee", "Ann Lee"},
             {"%C3%A9", "\xC3\xA9"},
             {"%C3", std::nullopt},
             {"%FF%FE", std::nullopt},
             {"100%", "100%"},
         })
        EXPECT_EQ(LDServerWebViewController::decodeDashEncodedString(c.in), c.out) << c.in;
}

TEST(LDServerWebValues, OriginsAreSchemeHostAndPortWithoutTheDefaultPort) {
    EXPECT_EQ(LDServerWebViewController::originOfURL("https://Service.Test/a?b#c"), "https://service.test");
    EXPECT_EQ(LDServerWebViewController::originOfURL("https://service.test:443/a"), "https://service.test");
    EXPECT_EQ(LDServerWebViewController::originOfURL("https://service.test:8443/a"), "https://service.test:8443");
    EXPECT_EQ(LDServerWebViewController::originOfURL("https://user@evil.test@service.test/"), "https://service.test");
    EXPECT_EQ(LDServerWebViewController::originOfURL("ludora:status:0"), "");
}

TEST_F(LDServerWebViewControllerTest, CredentialsGoToTheServiceOriginOnlyAlsoAfterALinkOrARedirect) {
    page(servicePage);
    page("https://other.test/page");
    test::ScriptedPage hop;
    hop.redirect = "https://other.test/landed";
    engine->page("https://service.test/hop", hop);
    page("https://other.test/landed");
    auto screen = open();

    SysHTTPHeaders own = lastFieldsFor(servicePage);
    for (const char* field :
         {"x-ld-auth-token", "x-ld-player-id", "x-ld-device-scale", "x-ld-push-token", "User-Agent"})
        EXPECT_TRUE(has(own, field)) << field;
    EXPECT_EQ(screen->previousRequest()->url(), servicePage);

    engine->navigate(make<SysMutableURLRequest>("https://other.test/page"), SysWebViewNavigationType::linkClicked);
    settle();
    SysHTTPHeaders link = lastFieldsFor("https://other.test/page");
    ASSERT_TRUE(has(link, "x-ld-device-scale")) << "a page elsewhere still loads, with the plain headers";
    for (const char* field : {"x-ld-auth-token", "x-ld-player-id", "x-ld-device-id", "x-ld-push-token"})
        EXPECT_FALSE(has(link, field)) << field;

    engine->navigate(make<SysMutableURLRequest>("https://service.test/hop"), SysWebViewNavigationType::linkClicked);
    settle();
    EXPECT_TRUE(has(lastFieldsFor("https://service.test/hop"), "x-ld-auth-token"));
    SysHTTPHeaders landed = lastFieldsFor("https://other.test/landed");
    ASSERT_TRUE(has(landed, "x-ld-device-scale"));
    EXPECT_FALSE(has(landed, "x-ld-auth-token"));
}

TEST_F(LDServerWebViewControllerTest, APlainHTTPServicePageGetsNoCredentials) {
    page("http://service.test/plain");
    open("http://service.test/plain");
    SysHTTPHeaders fields = lastFieldsFor("http://service.test/plain");
    ASSERT_TRUE(has(fields, "x-ld-device-scale"));
    for (const char* field : {"x-ld-auth-token", "x-ld-player-id", "x-ld-device-id", "x-ld-push-token"})
        EXPECT_FALSE(has(fields, field)) << field;
}

TEST_F(LDServerWebViewControllerTest, CommandsFromAPageOfAnotherOriginAreIgnored) {
    page(servicePage);
    page("https://other.test/page", {"ludora:status:5013", "navbar:title:Evil", "contacts:"});
    auto screen = open();
    std::uint64_t uploads = LDUsageCounters::value("uploadContacts");
    engine->navigate(make<SysMutableURLRequest>("https://other.test/page"), SysWebViewNavigationType::linkClicked);
    settle();
    EXPECT_EQ(*finished, 0);
    EXPECT_NE(screen->navigationItem()->title(), "Evil");
    EXPECT_EQ(LDUsageCounters::value("uploadContacts"), uploads);
    EXPECT_EQ(engine->documentURL(), "https://other.test/page") << "the page itself stays alive";
}

TEST_F(LDServerWebViewControllerTest, NavbarSetsTitleAndButtonsAnewEachTime) {
    page(servicePage);
    auto screen = open();
    pageSends({"navbar:title:Sign--in:leftButton:Back:leftButtonBlue:leftCallback:goBack:rightButton:Next:"
               "rightCallback:goOn:hideFormAccessory"});
    auto item = screen->navigationItem();
    EXPECT_EQ(item->title(), "Sign-in");
    ASSERT_TRUE(std::dynamic_pointer_cast<LDFocusedBarButtonItem>(item->leftBarButtonItem()));
    ASSERT_TRUE(item->rightBarButtonItem());
    EXPECT_FALSE(std::dynamic_pointer_cast<LDFocusedBarButtonItem>(item->rightBarButtonItem()));
    EXPECT_FALSE(screen->webView()->showsFormAccessory());
    item->leftBarButtonItem()->sendAction();
    item->rightBarButtonItem()->sendAction();
    settle();
    EXPECT_EQ(engine->evaluatedScripts(), (std::vector<std::string>{"goBack()", "goOn()"}));

    pageSends({"navbar"});
    EXPECT_EQ(item->title(), LDLocalizedString("ACCOUNT_TITLE"));
    EXPECT_FALSE(item->leftBarButtonItem());
    EXPECT_FALSE(item->rightBarButtonItem());
    EXPECT_TRUE(screen->webView()->showsFormAccessory());
    EXPECT_EQ(screen->leftCallback(), "goBack()") << "earlier callbacks stay";
}

TEST_F(LDServerWebViewControllerTest, APromptHandsTheTypedTextToThePageAsOneString) {
    page(servicePage);
    auto screen = open();
    pageSends({"prompt:title:Alias:initialValue:Ann:keyboard:EMAIL:autoCorrect:OFF:okCallback:setAlias:"
               "cancelButton:Cancel:cancelCallback:keep"});
    Ref<SysAlertView> alert = webAlert(LDServerWebAlertTag::prompt);
    ASSERT_TRUE(alert);
    Ref<SysTextField> field = alert->textFieldAtIndex(0);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "Ann");
    EXPECT_EQ(field->keyboardType(), SysKeyboardType::emailAddress);
    EXPECT_EQ(field->autocorrectionType(), SysTextAutocorrectionType::no);
    field->setText("Ann \"A\\B\": the\nbest");
    ASSERT_TRUE(driver->pressAlertButton(1));
    settle();
    ASSERT_EQ(engine->evaluatedScripts().size(), 1u);
    EXPECT_EQ(engine->evaluatedScripts()[0], R"(setAlias("Ann \"A\\B\": the\nbest"))");
    EXPECT_FALSE(screen->alert());
    EXPECT_FALSE(screen->okCallback());
}

TEST_F(LDServerWebViewControllerTest, ConfirmCancelRunsTheCancelCallbackOrElseTheOKOne) {
    page(servicePage);
    open();
    pageSends({"confirm:title:Sure?:cancelButton:No:okCallback:yes:cancelCallback:no"});
    ASSERT_TRUE(webAlert(LDServerWebAlertTag::confirm));
    ASSERT_TRUE(driver->pressAlertButton(0));
    settle();
    pageSends({"confirm:title:Sure?:cancelButton:No:okCallback:yes"});
    ASSERT_TRUE(driver->pressAlertButton(0));
    settle();
    EXPECT_EQ(engine->evaluatedScripts(), (std::vector<std::string>{"no()", "yes()"}));
}

TEST_F(LDServerWebViewControllerTest, StatusCodesFinishShowTheErrorOrAreIgnored) {
    page(servicePage);
    auto screen = open();
    pageSends({"ludora:status"});
    EXPECT_EQ(*finished, 0);
    EXPECT_FALSE(screen->alert());

    pageSends({"ludora:status:42"});
    ASSERT_TRUE(webAlert(LDServerWebAlertTag::error));
    EXPECT_EQ(screen->status(), 42);
    ASSERT_TRUE(driver->pressAlertButton(0));
    settle();
    EXPECT_EQ(*finished, 1);

    pageSends({"ludora:status:5013"});
    EXPECT_EQ(*finished, 1) << "the handler runs once";
}

TEST_F(LDServerWebViewControllerTest, AFailedLoadShowsTheErrorButACancelledOneDoesNot) {
    test::ScriptedPage failing;
    failing.ending = test::ScriptedPage::Ending::fail;
    failing.errorCode = SysURLErrorCancelled;
    engine->page(servicePage, failing);
    auto screen = open();
    EXPECT_FALSE(screen->alert());
    failing.errorCode = SysURLErrorNotConnectedToInternet;
    engine->page(servicePage, failing);
    screen->loadURL(servicePage);
    settle();
    ASSERT_TRUE(webAlert(LDServerWebAlertTag::error));
    EXPECT_EQ(screen->alert()->title(), LDLocalizedString("NO_NETWORK_ALERT_MESSAGE"));
}

TEST_F(LDServerWebViewControllerTest, Status5000AsksForThePasswordAndReplaysThePostWithTheNewToken) {
    auto record = playerRecord("P:1", "Ann");
    record->accountName = "ann@example.org";
    signIn(record);
    page(servicePage);
    page("https://service.test/account/save");
    auto screen = open();
    auto post = make<SysMutableURLRequest>("https://service.test/account/save");
    post->setHTTPMethod("POST");
    post->setHTTPBody("alias=Bea");
    engine->navigate(post, SysWebViewNavigationType::formSubmitted);
    settle();
    answer("LDGetStoreBagValuesRequest", storeBag("T-2"));

    pageSends({"ludora:status:5000"});
    ASSERT_TRUE(alertUp(LDSignInAlertTag::LoginForCurrentAccount));
    logIn("", "secret");
    ASSERT_TRUE(LDRunMainUntil([&] {
        settle();
        return engine->sentRequestsFor("https://service.test/account/save").size() == 2;
    }));

    auto sent = engine->sentRequestsFor("https://service.test/account/save");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].method, "POST");
    EXPECT_EQ(sent[1].body, "alias=Bea");
    EXPECT_EQ(sent[1].fields.at("x-ld-auth-token"), "T-2");
    EXPECT_EQ(screen->authToken(), "T-2");
    EXPECT_EQ(*finished, 0);
}

TEST_F(LDServerWebViewControllerTest, FinishMayReleaseTheScreenFromItsHandler) {
    page(servicePage);
    auto screen = open();
    auto held = std::make_shared<Ref<LDServerWebViewController>>(screen);
    auto runs = std::make_shared<int>(0);
    screen->setCompletionHandler([held, runs] {
        ++*runs;
        *held = nullptr;
    });
    root->dismissViewControllerAnimatedCompletion(false);
    settle();
    screen->finish();
    screen = nullptr;
    held.reset();
    settle();
    EXPECT_EQ(*runs, 1);
}

TEST_F(LDServerWebViewControllerTest, ASecondPhotoCommandKeepsTheRunningPicker) {
    page(servicePage);
    auto screen = open();
    pageSends({"photo:"});
    Ref<LDPhotoPicker> first = screen->photoPicker();
    ASSERT_TRUE(first);
    pageSends({"photo:"});
    EXPECT_EQ(screen->photoPicker(), first);
    first->cancel();
    settle();
    EXPECT_FALSE(screen->photoPicker());
}

TEST_F(LDServerWebViewControllerTest, SendContactsUploadsUpperCaseDigestsUnlessNo) {
    std::filesystem::create_directories(SysDeviceFolder() / "Contacts");
    std::ofstream(SysDeviceFolder() / "Contacts" / "people.vcf")
        << "BEGIN:VCARD\nN:Lee;Ann;;\nEMAIL:ann@example.org\nEMAIL:ann@example.org\nEND:VCARD\n";
    page(servicePage);
    open();
    pageSends({"ludora:sendContacts:no"});
    pageSends({"ludora:sendContacts:yes"});
    ASSERT_TRUE(LDRunMainUntil([] { return !requestsFor("ld-send-contacts").empty(); }));
    settle();
    auto uploads = requestsFor("ld-send-contacts");
    ASSERT_EQ(uploads.size(), 1u);
    SysDictionary body = bodyOf(uploads[0]);
    const SysArray* added = body["added-emails"].array();
    ASSERT_TRUE(added);
    ASSERT_EQ(added->size(), 2u) << "duplicates are kept";
    ASSERT_TRUE((*added)[0].string());
    const std::string& digest = *(*added)[0].string();
    EXPECT_EQ(digest.size(), 40u);
    EXPECT_EQ(digest.find_first_not_of("0123456789ABCDEF"), std::string::npos) << digest;
    EXPECT_EQ(digest, _ldSHA1HashString("ann@example.org"));
    std::filesystem::remove_all(SysDeviceFolder() / "Contacts");
}

} // namespace
} // namespace ludora

namespace ludora {
namespace {

TEST_F(LDServerWebViewControllerTest, TheLoadedPageShowsOverTheThemesGroundUnderTheBar) {
    test::ScriptedPage card;
    card.color = DwColor::rgba(1, 1, 1, 0.5);
    card.commands = {"navbar:title:Your account:rightButton:Done:rightButtonBlue"};
    engine->page(servicePage, card);
    auto screen = open();
    EXPECT_FALSE(screen->webView()->isHidden()) << "shown once loading ended";
    EXPECT_FALSE(screen->backgroundView()->loading());
    driver->render();
    EXPECT_TRUE(driver->savePNG(LUDORA_BUILD_BINARY_DIR "/web-screen-over-page.png"));
}

} // namespace
} // namespace ludora
