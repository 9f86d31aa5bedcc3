// What the scripted engine does beyond the expectations it shares with the real browser: the pages'
// own scripts, failures by code, the time-out on the library's clock, its pictures and what it
// writes down.

#include "support/web/SysScriptedWebEngine.h"

#include "ludora/host/base/SysClock.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/draw/DwImage.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/web/SysWebView.h"

#include <gtest/gtest.h>

using namespace ludora;
using namespace ludora::test;

namespace {

// Turns the delegate's calls into one list of strings, so that a test can compare their order
// across kinds. It allows every navigation, commands included.
class Recorder : public SysWebViewDelegate {
public:
    std::vector<std::string> events;
    // Runs after the question is noted and before it is answered, so a test can act from inside
    // the delegate's call.
    std::function<void(const std::string& url)> onAsk;
    bool webViewShouldStartLoadWithRequestNavigationType(const Ref<SysWebView>&,
                                                         const Ref<SysMutableURLRequest>& request,
                                                         SysWebViewNavigationType) override {
        events.push_back("asked " + request->url());
        if (onAsk)
            onAsk(request->url());
        return true;
    }
    void webViewDidStartLoad(const Ref<SysWebView>&) override { events.push_back("start"); }
    void webViewDidFinishLoad(const Ref<SysWebView>&) override { events.push_back("finish"); }
    void webViewDidFailLoadWithError(const Ref<SysWebView>&, const Ref<SysError>& error) override {
        events.push_back("fail " + std::to_string(error->code()));
    }
};

// Notes the offsets that reach the view itself, which is where the engine's scrolling is reported,
// not to the delegate.
class ScrollWatchingView : public SysWebView {
public:
    using SysWebView::SysWebView;
    std::vector<DwPoint> offsets;
    void scrollViewDidScroll(DwPoint offset) override { offsets.push_back(offset); }
};

/// Runs the main queue until the timers that the clock's advance made due have fired there.
void settle() {
    // Shared with the queued block, which may still run after the ten seconds are over and this
    // function has returned.
    auto reached = std::make_shared<bool>(false);
    SysQueue::main()->after(0.0, [reached] { *reached = true; });
    SysMainQueue::runUntil([&] { return *reached; }, std::chrono::seconds(10));
    SysMainQueue::drain();
}

class SysScriptedWebEngineTest : public testing::Test {
protected:
    void SetUp() override { view->setDelegate(recorder); }
    // Returns once the main queue is empty: a page that answers has ended by then, while one that
    // hangs is still loading.
    void load(const std::string& url) {
        view->loadRequest(make<SysMutableURLRequest>(url));
        SysMainQueue::drain();
    }

    // Declared before the view, whose initializer uses it.
    Ref<SysScriptedWebEngine> engine = make<SysScriptedWebEngine>();
    Ref<ScrollWatchingView> view = make<ScrollWatchingView>(DwRect{0, 0, 200, 100}, engine);
    Ref<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(SysScriptedWebEngineTest, APageSendsItsCommandsInOrderOnceLoadedAndItsScriptsAnswer) {
    ScriptedPage page;
    // These are asked after "finish" and bring no "start" of their own, as the expected list
    // shows. The page is registered without a query and is still found for an address that has
    // one.
    page.commands = {"navbar:title:Account", "ludora:status:0:player-id:P"};
    engine->page("https://service.test/setup", page);
    // The returned addresses are what the page sends in answer to the script; an empty list sends
    // nothing.
    engine->setScriptHandler([](const std::string& script) {
        return script == "okPressed()" ? std::vector<std::string>{"ludora:status:5013"} : std::vector<std::string>{};
    });
    load("https://service.test/setup?email=ann%40example.org");
    EXPECT_EQ(recorder->events,
              (std::vector<std::string>{"asked https://service.test/setup?email=ann%40example.org", "start", "finish",
                                        "asked navbar:title:Account", "asked ludora:status:0:player-id:P"}));
    EXPECT_EQ(view->documentOrigin(), "https://service.test");
    view->evaluateScript("okPressed()");
    SysMainQueue::drain();
    EXPECT_EQ(engine->evaluatedScripts(), std::vector<std::string>{"okPressed()"});
    EXPECT_EQ(recorder->events.back(), "asked ludora:status:5013");
}

TEST_F(SysScriptedWebEngineTest, AFailingPageFailsWithItsCodeAndOneThatNeverAnswersTimesOutOnTheClock) {
    ScriptedPage offline;
    offline.ending = ScriptedPage::Ending::fail;
    offline.errorCode = SysURLErrorNotConnectedToInternet;
    engine->page("https://service.test/offline", offline);
    ScriptedPage hanging;
    hanging.ending = ScriptedPage::Ending::never;
    engine->page("https://service.test/hang", hanging);

    load("https://service.test/offline");
    EXPECT_EQ(recorder->events.back(), "fail -1009");
    // Cleared so that the exact comparison further down sees the hanging load alone.
    recorder->events.clear();
    load("https://service.test/hang");
    EXPECT_TRUE(view->isLoading());
    // One second short of the limit the load must still run; two more seconds take it one past the
    // limit, and it fails.
    SysClock::advance(SysSeconds(SysScriptedWebEngine::loadTimeoutSeconds - 1));
    // Advancing the clock makes a timer due, but it fires on the main queue, so the queue has to
    // run before the state is checked.
    settle();
    EXPECT_TRUE(view->isLoading());
    SysClock::advance(SysSeconds(2));
    settle();
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"asked https://service.test/hang", "start", "fail -1001"}));

    // Stopping a load also reports an end to the delegate, with -999, the code for a cancelled
    // load.
    load("https://service.test/hang");
    view->stopLoading();
    SysMainQueue::drain();
    EXPECT_EQ(recorder->events.back(), "fail -999");
}

TEST_F(SysScriptedWebEngineTest, ItDrawsAPlainFrameOfTheViewsSizeAndTellsTheScrolling) {
    ScriptedPage page;
    // Half transparent, so the check of the pixel's alpha shows that the page's colour keeps its
    // alpha in the picture; the tolerance leaves room for rounding.
    page.color = DwColor::rgba(1, 0, 0, 0.5);
    engine->page("https://service.test/edit", page);
    load("https://service.test/edit");
    ASSERT_TRUE(view->pagePicture());
    EXPECT_EQ(view->pagePicture()->size(), (DwSize{200, 100}));
    EXPECT_NEAR(view->pagePicture()->dwImage()->pixelAt(10, 10).alpha, 0.5, 0.01);
    view->setFrame({0, 0, 120, 80});
    // The picture of the new size is expected once the queue has run, not straight after the frame
    // changes.
    SysMainQueue::drain();
    EXPECT_EQ(view->pagePicture()->size(), (DwSize{120, 80}));
    engine->scrollTo({0, 40});
    EXPECT_EQ(view->offsets, (std::vector<DwPoint>{DwPoint{0, 40}}));
}

TEST_F(SysScriptedWebEngineTest, ANewDocumentDropsTheOldOnesCommandsAndAGoneViewHearsNothing) {
    ScriptedPage chatty;
    // Ten commands, from navbar:title:0 to navbar:title:9; the first triggers the new load, so the
    // last must not be asked.
    for (int i = 0; i < 10; ++i)
        chatty.commands.push_back("navbar:title:" + std::to_string(i));
    engine->page("https://service.test/chatty", chatty);
    engine->page("https://service.test/quiet", {});
    // The first command makes the screen load another page.
    std::weak_ptr<SysWebView> weakView = view;
    // The recorder holds this handler, so a strong pointer in it would keep the view alive past
    // the point where the test lets it go.
    recorder->onAsk = [weakView](const std::string& url) {
        if (url == "navbar:title:0")
            weakView.lock()->loadRequest(make<SysMutableURLRequest>("https://service.test/quiet"));
    };
    load("https://service.test/chatty");
    recorder->onAsk = nullptr;
    // Searched from the end: a match at the first step means that "finish" is the last event of
    // all. With no "finish" the search gives rend(), which differs as long as there are events.
    auto finished = std::find(recorder->events.rbegin(), recorder->events.rend(), "finish");
    EXPECT_EQ(finished, recorder->events.rbegin())
        << "no command of the old page once the new one is shown: " << testing::PrintToString(recorder->events);
    EXPECT_EQ(std::count(recorder->events.begin(), recorder->events.end(), "asked navbar:title:9"), 0);

    // Nothing drains the queue between this load and the view's end, so its work is still waiting
    // when the view goes. Even its "asked" would show up as a later last event than "finish".
    view->loadRequest(make<SysMutableURLRequest>("https://service.test/quiet"));
    view = nullptr; // the view's end closes its engine
    SysMainQueue::drain();
    EXPECT_TRUE(engine->isClosed());
    EXPECT_EQ(recorder->events.back(), "finish") << "nothing after the view has gone";
}

TEST_F(SysScriptedWebEngineTest, ItWritesDownTheInputThatReachesThePage) {
    // Given to the engine directly, without passing through the view.
    engine->pointer(SysWebPointer::down, {10, 20});
    engine->pointer(SysWebPointer::up, {10, 20});
    engine->insertText("Ann");
    EXPECT_EQ(engine->inputs(), (std::vector<std::string>{"down 10 20", "up 10 20", "text Ann"}));
    // An origin has scheme and host in lower case and no path or query. The default port 443 is
    // dropped, while 8080 stays; a command's address has no origin and gives an empty string.
    EXPECT_EQ(SysScriptedWebEngine::originOf("HTTPS://Service.Test:443/a?b"), "https://service.test");
    EXPECT_EQ(SysScriptedWebEngine::originOf("http://127.0.0.1:8080"), "http://127.0.0.1:8080");
    EXPECT_EQ(SysScriptedWebEngine::originOf("ludora:status:0"), "");
}

} // namespace
