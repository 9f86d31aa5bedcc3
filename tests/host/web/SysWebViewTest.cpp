// The web view over the real browser: what its delegate is asked and told, what reaches the
// server, the page's picture and its commands. Skipped where no browser is installed.

#include "LoopbackPages.h"

#include "support/web/SysRecordingWebDelegate.h"

#include "ludora/host/base/SysLog.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/draw/DwImage.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/host/web/SysWebBrowser.h"
#include "ludora/host/web/SysWebView.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace ludora;
using namespace ludora::test;

namespace {

// Drives a web view in a test window and compares three records of what happened: the delegate's
// list of events, the requests the server received, and the pixels of the page picture. A fixture
// test registers its pages, loads one, runs the main queue until a count or the picture changes,
// and then asserts. Conditions are polled while the queue runs, so a wait that times out returns
// false and the test decides what that means. The last two tests stand outside the fixture,
// because they must first wait until no browser is running.
bool runUntil(const std::function<bool()>& done, int seconds = 20) {
    return SysMainQueue::runUntil(done, std::chrono::milliseconds(seconds * 1000));
}

class SysWebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping here leaves `view` null. The test body is then not run but TearDown still is,
        // hence its null check.
        if (!SysWebBrowser::executable())
            GTEST_SKIP() << "no browser installed (the chromium package)";
        view = make<SysWebView>(DwRect{0, 0, 320, 240});
        driver.window()->addSubview(view);
        // The delegate is in place before the first load, so even the first question to it is
        // recorded.
        view->setDelegate(delegate);
    }
    void TearDown() override {
        // The window outlives the test; the page (and with it the browser) must not.
        if (view)
            view->removeFromSuperview();
    }
    Ref<SysMutableURLRequest> request(const std::string& path) { return make<SysMutableURLRequest>(pages.url(path)); }
    /// Loads `path` and waits for the load to end.
    void load(const std::string& path) {
        // Earlier loads in the same test have already raised these counts, so the wait compares
        // with a baseline: after one finished page `ended` is 1 and the wait ends at 2. A failed
        // load ends it too, so the caller must check which of the two happened.
        std::size_t ended = delegate->count("finish") + delegate->count("fail");
        view->loadRequest(request(path));
        ASSERT_TRUE(runUntil([&] { return delegate->count("finish") + delegate->count("fail") > ended; }))
            << "the load of " << path << " did not end";
    }
    /// Waits for the picture, and for `ready` to hold of it.
    Ref<DwImage> picture(const std::function<bool(const DwImage&)>& ready = [](const DwImage&) { return true; }) {
        Ref<DwImage> pixels;
        // Each poll fetches the picture afresh, so `pixels` ends up as the very picture that
        // `ready` accepted.
        bool seen = runUntil([&] {
            auto shown = view->pagePicture();
            pixels = shown ? shown->dwImage() : nullptr;
            return pixels && ready(*pixels);
        });
        // On a timeout the last picture is dropped, so a caller gets null and not one that `ready`
        // turned down.
        return seen ? pixels : nullptr;
    }

    // Members are destroyed in reverse order, so the view reference goes first and the pages last.
    LoopbackPages pages;
    SysUIDriver driver;
    Ref<SysRecordingWebDelegate> delegate = std::make_shared<SysRecordingWebDelegate>();
    Ref<SysWebView> view;
};

// The tests rely on this layout: with no margin the red block covers x 0 to 100 and y 0 to 50, and
// the link lies right below it, y 50 to 90.
const char* const redPage = R"(<html><body style="margin:0;background:transparent">
<div style="width:100px;height:50px;background:#ff0000"></div>
<a id="link" href="/second" style="display:block;width:100px;height:40px;background:#0000ff">next</a>
</body></html>)";

TEST_F(SysWebViewTest, ALoadIsOfferedFirstThenSentWithExactlyItsFieldsAndDrawnOverTransparency) {
    pages.page("/first", {200, redPage});
    // The delegate gets the request while it can still be changed; a field set here must show up
    // at the server.
    delegate->answer = [](const Ref<SysMutableURLRequest>& request) {
        request->setValueForHTTPHeaderField("1", "x-ld-test");
        return true;
    };
    load("/first");
    // Comparing the whole list also rules out a second question or a stray failure.
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"asked " + pages.url("/first"), "start", "finish"}));
    ASSERT_EQ(delegate->asked.size(), 1u);
    EXPECT_EQ(delegate->asked[0].type, SysWebViewNavigationType::other);
    auto sent = pages.requestsFor("/first");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].fields["x-ld-test"], "1");
    EXPECT_EQ(view->documentOrigin(), pages.url(""));

    // Waiting for the full width keeps the pixel checks below from reading a smaller, earlier
    // picture.
    auto pixels = picture([](const DwImage& image) { return image.pixelWidth() >= 320; });
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->pixelWidth(), 320) << "one page pixel a point";
    // (50, 25) is the middle of the red block; (250, 200) is outside both blocks, where just the
    // background shows.
    DwColor red = pixels->pixelAt(50, 25), empty = pixels->pixelAt(250, 200);
    EXPECT_GT(red.red, 0.9);
    EXPECT_LT(red.green, 0.1);
    EXPECT_LT(empty.alpha, 0.05) << "the page's background is transparent";
}

TEST_F(SysWebViewTest, ATappedLinkIsOfferedAsALinkWithoutTheLibrarysFieldsAndCanBeRefused) {
    pages.page("/first", {200, redPage});
    pages.page("/second", {200, "<html><body>Second</body></html>"});
    // The field is added to the first request alone, by this answer; the checks below show that it
    // does not carry over to the link's request.
    delegate->answer = [](const Ref<SysMutableURLRequest>& request) {
        request->setValueForHTTPHeaderField("secret", "x-ld-token");
        return true;
    };
    load("/first");
    // A tap is aimed at a point and not at an element, so the page must be drawn first.
    ASSERT_TRUE(picture());
    // The link, refused: nothing is sent and the page stays.
    delegate->answer = [](const auto&) {
        return false;
    };
    // y 70 is the middle of the link, which spans 50 to 90.
    driver.tapAt({50, 70});
    ASSERT_TRUE(runUntil([&] { return delegate->askedFor(pages.url("/second")); }));
    EXPECT_EQ(delegate->asked.back().type, SysWebViewNavigationType::linkClicked);
    EXPECT_EQ(delegate->asked.back().fields.count("x-ld-token"), 0u) << "a page's navigation carries no token";
    // The condition never holds, so this runs the queue for a full second, giving a request sent
    // in spite of the refusal time to arrive.
    runUntil([] { return false; }, 1);
    EXPECT_TRUE(pages.requestsFor("/second").empty());
    EXPECT_EQ(delegate->count("start"), 1u);
    EXPECT_EQ(view->documentOrigin(), pages.url(""));

    // Allowed, it loads.
    delegate->answer = [](const auto&) {
        return true;
    };
    driver.tapAt({50, 70});
    // The first page's finish is already counted, so the second page brings the count to 2.
    ASSERT_TRUE(runUntil([&] { return delegate->count("finish") == 2; }));
    ASSERT_EQ(pages.requestsFor("/second").size(), 1u);
    EXPECT_EQ(pages.requestsFor("/second")[0].fields.count("x-ld-token"), 0u);
}

TEST_F(SysWebViewTest, CommandsOfUnknownSchemesReachTheDelegateInOrderAndThePageLivesOn) {
    // The zero timeouts put each command in a task of its own; set one after another in a single
    // task, a later address could replace a navigation still pending.
    pages.page("/commands", {200, R"(<html><body><script>
        window.sendAll = function() {
            location.href = "navbar:title:Hello%20there:leftButton:Cancel";
            setTimeout(function() { location.href = "confirm:message:Sure-;"; }, 0);
            setTimeout(function() { location.href = "ludora:status:0"; }, 0);
        };
    </script></body></html>)"});
    load("/commands");
    view->evaluateScript("sendAll()");
    // Four questions: the page itself at index 0, then the three commands.
    ASSERT_TRUE(runUntil([&] { return delegate->asked.size() == 4; }));
    EXPECT_EQ(delegate->asked[1].url, "navbar:title:Hello%20there:leftButton:Cancel");
    EXPECT_EQ(delegate->asked[2].url, "confirm:message:Sure-;");
    EXPECT_EQ(delegate->asked[3].url, "ludora:status:0");
    // No load for a command, and the page's script still runs.
    EXPECT_EQ(delegate->count("start"), 1u);
    // `sendAll` lives in the page's window, so three more questions, 4 + 3 = 7, can come only if
    // that page is still there.
    view->evaluateScript("sendAll()");
    ASSERT_TRUE(runUntil([&] { return delegate->asked.size() == 7; }));
}

TEST_F(SysWebViewTest, ARedirectHopIsOfferedWithoutTheLibrarysFields) {
    pages.page("/moved", {302, "", "/landing"});
    pages.page("/landing", {200, "<html><body>Here</body></html>"});
    delegate->answer = [](const Ref<SysMutableURLRequest>& request) {
        request->setValueForHTTPHeaderField("secret", "x-ld-token");
        return true;
    };
    load("/moved");
    // One load asks twice, for the address given and for the one it redirects to.
    ASSERT_EQ(delegate->asked.size(), 2u);
    EXPECT_EQ(delegate->asked[1].url, pages.url("/landing"));
    // The delegate's record shows the request as it was offered, before `answer` added the field
    // again; the server's record further down shows it after.
    EXPECT_EQ(delegate->asked[1].fields.count("x-ld-token"), 0u);
    EXPECT_EQ(pages.requestsFor("/moved")[0].fields["x-ld-token"], "secret");
    ASSERT_EQ(pages.requestsFor("/landing").size(), 1u);
    EXPECT_EQ(pages.requestsFor("/landing")[0].fields["x-ld-token"], "secret")
        << "the delegate put it back on the hop, so it goes";
    EXPECT_EQ(delegate->events.back(), "finish");
    // The hop belongs to the load already running, so it brings no start of its own.
    EXPECT_EQ(delegate->count("start"), 1u);
}

TEST_F(SysWebViewTest, FailuresComeAfterTheStartAndANewerLoadCancelsTheRunningOne) {
    // Nothing listens on the port of a server that has gone.
    std::string gone;
    {
        // The address is taken while the server lives and outlasts it as a plain string.
        LoopbackPages closed;
        gone = closed.url("/nothing");
    }
    view->loadRequest(make<SysMutableURLRequest>(gone));
    ASSERT_TRUE(runUntil([&] { return delegate->count("fail") == 1; }));
    // Event 0 is the question, so even a load that cannot connect reports its start before its
    // failure.
    EXPECT_EQ(delegate->events[1], "start");
    EXPECT_EQ(delegate->failures[0], SysURLErrorCannotConnectToHost);

    pages.page("/slow", {200, "<html><body>Slow</body></html>", "", 3000});
    pages.page("/quick", {200, "<html><body>Quick</body></html>"});
    view->loadRequest(request("/slow"));
    // The count includes the failed load's start. Waiting for the second makes sure that `/slow`
    // is under way when `/quick` replaces it.
    ASSERT_TRUE(runUntil([&] { return delegate->count("start") == 2; }));
    view->loadRequest(request("/quick"));
    ASSERT_TRUE(runUntil([&] { return delegate->count("finish") == 1; }));
    // One failure is the unreachable server, the other the cancelled `/slow`.
    ASSERT_EQ(delegate->failures.size(), 2u);
    EXPECT_EQ(delegate->failures[1], SysURLErrorCancelled);
    // The old load's end comes before the new one's start (and may come before it is asked).
    std::vector<std::string> last(delegate->events.end() - 4, delegate->events.end());
    // The failed load left three events and `/slow` two, so the last four of nine are those from
    // the switch to `/quick`.
    std::string asked = "asked " + pages.url("/quick");
    EXPECT_TRUE(last == (std::vector<std::string>{asked, "fail", "start", "finish"}) ||
                last == (std::vector<std::string>{"fail", asked, "start", "finish"}))
        << ::testing::PrintToString(last);
}

TEST_F(SysWebViewTest, KeysAndTypedTextReachAFormWhichReturnSubmits) {
    pages.page("/form", {200, R"(<html><body style="margin:0">
        <form method="post" action="/sent"><input name="alias" style="width:300px;height:40px" autofocus></form>
        </body></html>)"});
    pages.page("/sent", {200, "<html><body>Thanks</body></html>"});
    load("/form");
    ASSERT_TRUE(picture());
    // The field is 300 by 40 at the page's corner, so this point is inside it.
    driver.tapAt({100, 20});
    // The space, quotes and colon are there for the form encoding: they must arrive as +, %22 and
    // %3A.
    driver.type("Ann \"the\": first");
    driver.pressKey(SysKeyCode::returnKey);
    ASSERT_TRUE(runUntil([&] { return pages.requestsFor("/sent").size() == 1; }));
    auto sent = pages.requestsFor("/sent")[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.body, "alias=Ann+%22the%22%3A+first");
    EXPECT_EQ(delegate->asked.back().type, SysWebViewNavigationType::formSubmitted);
}

TEST_F(SysWebViewTest, ARefusedRequestReplacedByACopyOfItselfGoesOutOnceWithTheCopysFieldsAndBody) {
    pages.page("/form", {200, R"(<html><body><form id="f" method="post" action="/sent">
        <input name="alias" value="Ann"></form></body></html>)"});
    pages.page("/sent", {200, "<html><body>Thanks</body></html>"});
    // As a screen does: a request without its own fields is refused, and a copy with them is loaded.
    auto weakView = std::weak_ptr<SysWebView>(view);
    // A strong reference held here would keep the view alive for as long as the delegate keeps
    // this answer.
    delegate->answer = [weakView](const Ref<SysMutableURLRequest>& request) {
        // The field marks the copy. Without this test each copy would be refused and copied again,
        // without end.
        if (request->valueForHTTPHeaderField("x-ld-device-scale"))
            return true;
        auto copy = request->mutableCopy();
        copy->setValueForHTTPHeaderField("2", "x-ld-device-scale");
        // The copy is loaded from inside the answer, before the refusal of the original has been
        // returned.
        weakView.lock()->loadRequest(copy);
        return false;
    };
    load("/form");
    ASSERT_EQ(pages.requestsFor("/form").size(), 1u);
    EXPECT_EQ(pages.requestsFor("/form")[0].fields["x-ld-device-scale"], "2");
    view->evaluateScript("document.getElementById('f').submit()");
    ASSERT_TRUE(runUntil([&] { return delegate->count("finish") == 2; }));
    auto sent = pages.requestsFor("/sent");
    // Just one request arrives: the refused original is not sent, and the copy keeps the form's
    // method and body.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].body, "alias=Ann");
    EXPECT_EQ(sent[0].fields["x-ld-device-scale"], "2");
    EXPECT_EQ(delegate->count("start"), 2u) << "one start for each page";
    // The refusal of the original must not be told as a failure, though its load was stopped.
    EXPECT_EQ(delegate->count("fail"), 0u);
}

// A browser started with a pinned key takes that server's certificate and no other.
class ScrollWatchingView : public SysWebView {
public:
    using SysWebView::SysWebView;
    // Offsets in the order they were told; the last is the newest.
    std::vector<DwPoint> offsets;
    void scrollViewDidScroll(DwPoint offset) override { offsets.push_back(offset); }
};

TEST_F(SysWebViewTest, ThePageFollowsTheViewsSizeAndTellsItsScrolling) {
    pages.page("/tall", {200, R"page(<html><body style="margin:0">
        <div style="height:2000px;background:linear-gradient(#ff0000,#0000ff)"></div></body></html>)page"});
    // The fixture's view makes way for the watching one. Storing that in `view` lets `load`,
    // `picture` and TearDown work on it.
    view->removeFromSuperview();
    auto watching = make<ScrollWatchingView>(DwRect{0, 0, 320, 240});
    view = watching;
    driver.window()->addSubview(view);
    view->setDelegate(delegate);
    load("/tall");
    // Seeing the old width first shows that the 200 by 120 picture comes from the new frame.
    ASSERT_TRUE(picture([](const DwImage& image) { return image.pixelWidth() == 320; }));
    view->setFrame({0, 0, 200, 120});
    ASSERT_TRUE(picture([](const DwImage& image) { return image.pixelWidth() == 200 && image.pixelHeight() == 120; }))
        << "the page follows the view's size";
    // The wheel turns at the middle of the resized view. The page is 2000 high in a view of 120,
    // so there is room to scroll by 300.
    driver.window()->sendInputEvent(SysInputEvent::wheelAt({100, 60}, {0, 300}));
    ASSERT_TRUE(runUntil([&] { return !watching->offsets.empty() && watching->offsets.back().y > 0; }));
    EXPECT_EQ(view->pageScrollOffset().y, watching->offsets.back().y);
}

TEST(SysWebViewSecure, APinnedCertificateLoadsAndAnotherFails) {
    if (!SysWebBrowser::executable())
        GTEST_SKIP() << "no browser installed (the chromium package)";
    // The pinned keys are read when a browser starts: a browser that earlier pages still hold would not
    // know them.
    ASSERT_TRUE(runUntil([] { return !SysWebBrowser::isStarted(); }));
    // The two servers need different keys, or the second load would pass as well.
    LoopbackPages pinned(true), other(true);
    pinned.page("/", {200, "<html><body>Pinned</body></html>"});
    other.page("/", {200, "<html><body>Other</body></html>"});
    auto key = SysWebBrowser::publicKeyDigestOfCertificate(pinned.certificatePEM());
    ASSERT_TRUE(key);
    EXPECT_FALSE(SysWebBrowser::publicKeyDigestOfCertificate("no certificate"));
    // This must come before the first load, which starts the browser.
    SysWebBrowser::setTrustedPublicKeys({*key});
    auto delegate = std::make_shared<SysRecordingWebDelegate>();
    auto view = make<SysWebView>(DwRect{0, 0, 100, 100});
    view->setDelegate(delegate);
    view->loadRequest(make<SysMutableURLRequest>(pinned.url("/")));
    // Either ending stops the wait, so a refused certificate shows at once in the next check and
    // not as a timeout.
    ASSERT_TRUE(runUntil([&] { return delegate->count("finish") + delegate->count("fail") == 1; }));
    EXPECT_EQ(delegate->count("finish"), 1u);
    view->loadRequest(make<SysMutableURLRequest>(other.url("/")));
    ASSERT_TRUE(runUntil([&] { return delegate->count("fail") == 1; }));
    EXPECT_EQ(delegate->failures[0], SysURLErrorServerCertificateUntrusted);
    // The connection is given up before a request is sent, so the server sees none.
    EXPECT_TRUE(other.requests().empty());
    // The keys are set for the whole process, so they are cleared for tests that run later.
    SysWebBrowser::setTrustedPublicKeys({});
}

TEST(SysWebViewWithoutBrowser, ALoadStartsAndFailsAndTheLogSaysWhatToInstall) {
    // Pages of earlier tests let go of the browser on the main queue.
    ASSERT_TRUE(runUntil([] { return !SysWebBrowser::isStarted(); }));
    ::setenv("LUDORA_CHROMIUM", "/nonexistent/browser", 1);
    std::vector<std::string> lines;
    // The sink writes to a local by reference, so it has to be removed before `lines` goes out of
    // scope.
    SysLog::setSink([&](std::string_view line) { lines.emplace_back(line); });
    auto delegate = std::make_shared<SysRecordingWebDelegate>();
    auto view = make<SysWebView>(DwRect{0, 0, 100, 100});
    view->setDelegate(delegate);
    view->loadRequest(make<SysMutableURLRequest>("http://127.0.0.1:1/"));
    ASSERT_TRUE(runUntil([&] { return delegate->count("fail") == 1; }));
    // There is no question to the delegate here: without a browser the load goes straight from
    // start to failure.
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "fail"}));
    SysLog::setSink(nullptr);
    ::unsetenv("LUDORA_CHROMIUM");
    ASSERT_FALSE(lines.empty());
    // The search is case-sensitive and the path set above does not contain the word, so the match
    // must come from the message's own text.
    EXPECT_NE(lines[0].find("chromium"), std::string::npos) << lines[0];
}

} // namespace
