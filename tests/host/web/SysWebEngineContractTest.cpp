// The expectations that a web view's delegate has of its engine, checked against the real browser
// and against the scripted engine that the screens' tests use, so that the two cannot drift apart.
// The browser's run is skipped where none is installed.

#include "LoopbackPages.h"

#include "support/web/SysRecordingWebDelegate.h"
#include "support/web/SysScriptedWebEngine.h"

#include "ludora/host/base/SysQueue.h"
#include "ludora/host/web/SysWebBrowser.h"
#include "ludora/host/web/SysWebView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>

using namespace ludora;
using namespace ludora::test;

namespace {

/// A request as it reached the server; field names in lower case.
struct Sent {
    // Both stages fill this same form, so a test can compare what was sent without knowing which
    // engine sent it.
    std::string method;
    std::map<std::string, std::string> fields;
    std::string body;
};

/// Where the pages come from: a loopback server and the browser, or scripts.
class Stage {
public:
    // Virtual, because the fixture deletes its stage through a pointer to this base.
    virtual ~Stage() = default;
    virtual Ref<SysWebView> makeView(const DwRect& frame) = 0;
    // Makes an absolute address of a path; an empty path gives the origin, which the tests compare
    // with the view's.
    virtual std::string url(const std::string& path) const = 0;
    virtual void page(const std::string& path) = 0;
    // Both arguments are paths on the stage's own server.
    virtual void redirect(const std::string& path, const std::string& to) = 0;
    /// A page that answers long after the test has gone on.
    virtual void slowPage(const std::string& path) = 0;
    virtual std::string unreachableURL() = 0;
    virtual std::vector<Sent> sent(const std::string& path) const = 0;
    /// The page shown sends these addresses, in order.
    virtual void pageSends(const Ref<SysWebView>& view, const std::vector<std::string>& commands) = 0;
    virtual void pageFollowsLink(const Ref<SysWebView>& view, const std::string& path) = 0;
    /// The page posts a form of one field, alias=Ann.
    virtual void pagePostsForm(const Ref<SysWebView>& view, const std::string& path) = 0;
};

// Makes a script's string literal by adding the quotes alone, so the text must hold no quote,
// backslash or line break.
std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Drives the real browser: pages are answers of a loopback server, and what a page does is a
// script run inside it.
class BrowserStage : public Stage {
public:
    Ref<SysWebView> makeView(const DwRect& frame) override { return make<SysWebView>(frame); }
    std::string url(const std::string& path) const override { return _pages.url(path); }
    void page(const std::string& path) override { _pages.page(path, {200, "<html><body>Page</body></html>"}); }
    // The target goes into the Location field as a bare path, which the browser resolves against
    // the address that redirected it.
    void redirect(const std::string& path, const std::string& to) override { _pages.page(path, {302, "", to}); }
    void slowPage(const std::string& path) override {
        // Three seconds are enough for a newer load to overtake this one. They are also the
        // longest the server's destructor has to wait for the answer's worker.
        _pages.page(path, {200, "<html><body>Slow</body></html>", "", 3000});
    }
    std::string unreachableURL() override {
        // Lives just long enough to be given a port. The address is built before the server is
        // destroyed on return, so nobody listens there when the view loads it.
        LoopbackPages closed;
        return closed.url("/nothing");
    }
    std::vector<Sent> sent(const std::string& path) const override {
        std::vector<Sent> found;
        // Matches the path exactly, so a request that carries a query is not found under its bare
        // path.
        for (const PageRequest& request : _pages.requestsFor(path))
            found.push_back({request.method, request.fields, request.body});
        return found;
    }
    void pageSends(const Ref<SysWebView>& view, const std::vector<std::string>& commands) override {
        // Two commands a: and b: become "a:","b:", the inside of the script's array.
        std::string list;
        for (const std::string& command : commands)
            list += (list.empty() ? "" : ",") + quoted(command);
        // One a task, as the service's pages send them.
        view->evaluateScript(
            "(function(){var c=[" + list +
            "],i=0;function next(){if(i<c.length){location.href=c[i++];setTimeout(next,0);}}next();})()");
    }
    void pageFollowsLink(const Ref<SysWebView>& view, const std::string& path) override {
        // A click on a real link makes the browser report the navigation as a followed link;
        // setting the location would not.
        view->evaluateScript("(function(){var a=document.createElement('a');a.href=" + quoted(path) +
                             ";document.body.appendChild(a);a.click();})()");
    }
    void pagePostsForm(const Ref<SysWebView>& view, const std::string& path) override {
        // The browser itself encodes the one field as alias=Ann and adds the content type.
        view->evaluateScript(
            "(function(){var f=document.createElement('form');f.method='post';f.action=" + quoted(path) +
            ";var i=document.createElement('input');i.name='alias';i.value='Ann';f.appendChild(i);"
            "document.body.appendChild(f);f.submit();})()");
    }

private:
    LoopbackPages _pages;
};

// Plays the same pages without a server or a browser. What a page does is told to the engine,
// which the stage shares with the view it makes.
class ScriptedStage : public Stage {
public:
    Ref<SysWebView> makeView(const DwRect& frame) override { return make<SysWebView>(frame, _engine); }
    // The address merely names pages in the engine; no server is started for it.
    std::string url(const std::string& path) const override { return "http://127.0.0.1:8080" + path; }
    void page(const std::string& path) override { _engine->page(url(path), {}); }
    void redirect(const std::string& path, const std::string& to) override {
        ScriptedPage moved;
        // Stored as an absolute address, while the browser's stage leaves the path for the browser
        // to resolve.
        moved.redirect = url(to);
        _engine->page(url(path), moved);
    }
    void slowPage(const std::string& path) override {
        ScriptedPage slow;
        // Stands in for a slow answer: the tests cancel the load before one would be due, so it
        // makes no difference that none comes.
        slow.ending = ScriptedPage::Ending::never;
        _engine->page(url(path), slow);
    }
    std::string unreachableURL() override { return "http://127.0.0.1:1/nothing"; }
    std::vector<Sent> sent(const std::string& path) const override {
        std::vector<Sent> found;
        for (const ScriptedRequest& request : _engine->sentRequestsFor(url(path))) {
            // A request without a body is noted with an empty one, as the loopback server would
            // record it.
            Sent entry{request.method, {}, request.body.value_or("")};
            for (const auto& [name, value] : request.fields) {
                // Lowered to match the names that the loopback server records, so that one lookup
                // serves both stages. The unsigned parameter matters, as tolower is undefined for
                // negative characters.
                std::string lower = name;
                std::transform(lower.begin(), lower.end(), lower.begin(),
                               [](unsigned char c) { return char(std::tolower(c)); });
                entry.fields[lower] = value;
            }
            found.push_back(entry);
        }
        return found;
    }
    void pageSends(const Ref<SysWebView>&, const std::vector<std::string>& commands) override {
        _engine->pageSends(commands);
    }
    void pageFollowsLink(const Ref<SysWebView>&, const std::string& path) override {
        // The type is given here because no real click stands behind the navigation.
        _engine->navigate(make<SysMutableURLRequest>(url(path)), SysWebViewNavigationType::linkClicked);
    }
    void pagePostsForm(const Ref<SysWebView>&, const std::string& path) override {
        auto post = make<SysMutableURLRequest>(url(path));
        // Method, body and content type are set by hand to what a browser makes of the same form.
        post->setHTTPMethod("POST");
        post->setHTTPBody("alias=Ann");
        post->setValueForHTTPHeaderField("application/x-www-form-urlencoded", "Content-Type");
        _engine->navigate(post, SysWebViewNavigationType::formSubmitted);
    }

private:
    Ref<SysScriptedWebEngine> _engine = make<SysScriptedWebEngine>();
};

// Ends as soon as the condition holds; the twenty seconds are just the limit, and the tests assert
// the result so that a wait that ran out fails there.
bool runUntil(const std::function<bool()>& done) {
    return SysMainQueue::runUntil(done, std::chrono::seconds(20));
}

// Serves as the delegate's answer in tests that ask whether a field added to one request turns up
// on another.
bool addToken(const Ref<SysMutableURLRequest>& request) {
    request->setValueForHTTPHeaderField("secret", "x-ld-token");
    return true;
}

// Runs each test once for each engine. Tests speak to the stage, the view and the recording
// delegate, and none of them asks which engine it has.
class SysWebEngineContract : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (std::string(GetParam()) == "browser") {
            // The skip returns from SetUp with stage and view still null. The test's body is not
            // run, but TearDown is, and it copes with the null view.
            if (!SysWebBrowser::executable())
                GTEST_SKIP() << "no browser installed (the chromium package)";
            stage = std::make_unique<BrowserStage>();
        } else {
            stage = std::make_unique<ScriptedStage>();
        }
        view = stage->makeView({0, 0, 320, 240});
        view->setDelegate(delegate);
    }
    void TearDown() override {
        // The view goes first, so that what its end puts on the main queue is there to be drained.
        view = nullptr;
        // The browser lets its page go on the main queue.
        SysMainQueue::drain();
    }
    void load(const std::string& path) {
        // Counted beforehand, so a second load in the same test waits for its own end and not for
        // an earlier one. A failure counts as an end too.
        std::size_t ended = delegate->count("finish") + delegate->count("fail");
        view->loadRequest(make<SysMutableURLRequest>(stage->url(path)));
        ASSERT_TRUE(runUntil([&] { return delegate->count("finish") + delegate->count("fail") > ended; }))
            << "the load of " << path << " did not end";
    }

    std::unique_ptr<Stage> stage;
    Ref<SysRecordingWebDelegate> delegate = std::make_shared<SysRecordingWebDelegate>();
    Ref<SysWebView> view;
};

TEST_P(SysWebEngineContract, ALoadIsOfferedFirstThenSentWithExactlyItsFields) {
    stage->page("/first");
    // The delegate edits the request it is asked about, and the edited request is the one that
    // must reach the server.
    delegate->answer = [](const Ref<SysMutableURLRequest>& request) {
        request->setValueForHTTPHeaderField("1", "x-ld-test");
        request->setValueForHTTPHeaderField("de", "Accept-Language");
        return true;
    };
    load("/first");
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"asked " + stage->url("/first"), "start", "finish"}));
    // A load the program starts itself has the type other, in contrast to links and forms.
    EXPECT_EQ(delegate->asked[0].type, SysWebViewNavigationType::other);
    auto sent = stage->sent("/first");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].fields["x-ld-test"], "1");
    EXPECT_EQ(sent[0].fields["accept-language"], "de");
    EXPECT_EQ(view->documentOrigin(), stage->url(""));
    EXPECT_FALSE(view->isLoading());
}

TEST_P(SysWebEngineContract, CommandsReachTheDelegateInOrderWithoutALoadAndThePageLivesOn) {
    stage->page("/commands");
    load("/commands");
    const std::vector<std::string> commands{"navbar:title:Hello%20there:leftButton:Cancel", "confirm:message:Sure-;",
                                            "ludora:status:0"};
    stage->pageSends(view, commands);
    // Four questions: the load itself and the three commands. The comparison below therefore
    // starts at index 1.
    ASSERT_TRUE(runUntil([&] { return delegate->asked.size() == 4; }));
    for (std::size_t i = 0; i < commands.size(); ++i)
        EXPECT_EQ(delegate->asked[i + 1].url, commands[i]);
    // The page must outlast a refusal as well, so from here on every question is answered with no.
    delegate->answer = [](const auto&) {
        return false;
    };
    stage->pageSends(view, {"photo:"});
    ASSERT_TRUE(runUntil([&] { return delegate->asked.size() == 5; })) << "refused commands leave the page alive";
    EXPECT_EQ(delegate->asked[4].url, "photo:");
    // Still the one start of the first load: a command is asked about but does not begin a load.
    EXPECT_EQ(delegate->count("start"), 1u);
    EXPECT_EQ(view->documentOrigin(), stage->url(""));
}

TEST_P(SysWebEngineContract, ALinkIsOfferedWithoutTheLibrarysFieldsAndRefusedSendsNothing) {
    stage->page("/first");
    stage->page("/second");
    stage->page("/third");
    // Adds the token to the first load alone; the links below must not inherit it.
    delegate->answer = addToken;
    load("/first");
    delegate->answer = [](const auto&) {
        return false;
    };
    stage->pageFollowsLink(view, "/second");
    ASSERT_TRUE(runUntil([&] { return delegate->askedFor(stage->url("/second")); }));
    EXPECT_EQ(delegate->asked.back().type, SysWebViewNavigationType::linkClicked);
    EXPECT_FALSE(delegate->asked.back().hasLibraryField()) << "a page's navigation carries no token";
    delegate->answer = [](const auto&) {
        return true;
    };
    // A whole further load goes by before the server's record is checked, which gives a request
    // wrongly sent for the refused link time to show up.
    load("/third");
    EXPECT_TRUE(stage->sent("/second").empty());
    // The loads of /first and /third.
    EXPECT_EQ(delegate->count("start"), 2u) << "no start for the refused link";

    // The same link, now allowed. It brings the third finish, after /first and /third, and its
    // request shows that no token was carried over.
    stage->pageFollowsLink(view, "/second");
    ASSERT_TRUE(runUntil([&] { return delegate->count("finish") == 3; }));
    ASSERT_EQ(stage->sent("/second").size(), 1u);
    EXPECT_EQ(stage->sent("/second")[0].fields.count("x-ld-token"), 0u);
}

TEST_P(SysWebEngineContract, ARedirectHopIsOfferedAsAFreshRequestWithoutTheLibrarysFields) {
    stage->redirect("/moved", "/landing");
    stage->page("/landing");
    delegate->answer = addToken;
    // The delegate is asked twice, about /moved and then about /landing, and adds the token both
    // times.
    load("/moved");
    ASSERT_EQ(delegate->asked.size(), 2u);
    EXPECT_EQ(delegate->asked[1].url, stage->url("/landing"));
    EXPECT_FALSE(delegate->asked[1].hasLibraryField());
    // Indexed without a size check because the finished load implies that /moved was requested.
    EXPECT_EQ(stage->sent("/moved")[0].fields["x-ld-token"], "secret");
    ASSERT_EQ(stage->sent("/landing").size(), 1u);
    EXPECT_EQ(stage->sent("/landing")[0].fields["x-ld-token"], "secret") << "the delegate put it back on the hop";
    // The hop belongs to the running load, so the whole chain has a single start.
    EXPECT_EQ(delegate->count("start"), 1u);
    EXPECT_EQ(delegate->events.back(), "finish");

    // A refused hop ends the load as cancelled.
    delegate->answer = [&](const Ref<SysMutableURLRequest>& request) {
        return request->url() != stage->url("/landing");
    };
    load("/moved");
    EXPECT_EQ(delegate->events.back(), "fail");
    EXPECT_EQ(delegate->failures.back(), SysURLErrorCancelled);
}

TEST_P(SysWebEngineContract, FailuresComeAfterTheStartAndANewerLoadCancelsTheRunningOne) {
    view->loadRequest(make<SysMutableURLRequest>(stage->unreachableURL()));
    ASSERT_TRUE(runUntil([&] { return delegate->count("fail") == 1; }));
    // The first event is the question, so a start at index 1 comes ahead of the failure even when
    // no connection can be made.
    EXPECT_EQ(delegate->events[1], "start");
    EXPECT_EQ(delegate->failures[0], SysURLErrorCannotConnectToHost);

    stage->slowPage("/slow");
    stage->page("/quick");
    view->loadRequest(make<SysMutableURLRequest>(stage->url("/slow")));
    // Waits until the slow load has really started; a newer load given earlier might replace it
    // before there was anything to cancel.
    ASSERT_TRUE(runUntil([&] { return delegate->count("start") == 2; }));
    EXPECT_TRUE(view->isLoading());
    view->loadRequest(make<SysMutableURLRequest>(stage->url("/quick")));
    ASSERT_TRUE(runUntil([&] { return delegate->count("finish") == 1; }));
    // The first failure is the unreachable address, the second the slow load that was pushed
    // aside.
    ASSERT_EQ(delegate->failures.size(), 2u);
    EXPECT_EQ(delegate->failures[1], SysURLErrorCancelled);
    // The unreachable load left three events and the slow one two before its cancellation; these
    // four are the rest.
    std::vector<std::string> last(delegate->events.end() - 4, delegate->events.end());
    std::string asked = "asked " + stage->url("/quick");
    // The question about the new load and the old load's failure may come in either order, but
    // both come before the new start.
    EXPECT_TRUE(last == (std::vector<std::string>{asked, "fail", "start", "finish"}) ||
                last == (std::vector<std::string>{"fail", asked, "start", "finish"}))
        << testing::PrintToString(last);
}

TEST_P(SysWebEngineContract, ARefusedPostReplacedByACopyOfItselfGoesOutOnceWithTheCopysFieldsAndBody) {
    stage->page("/form");
    stage->page("/sent");
    // As a screen does: a request without its own fields is refused, and a copy with them is loaded.
    std::weak_ptr<SysWebView> weakView = view;
    // The delegate holds this function, and the weak pointer keeps it from holding the view as
    // well. The copy is loaded from inside the question about the original, before that one is
    // refused.
    delegate->answer = [weakView](const Ref<SysMutableURLRequest>& request) {
        if (request->valueForHTTPHeaderField("x-ld-device-scale"))
            return true;
        auto copy = request->mutableCopy();
        copy->setValueForHTTPHeaderField("2", "x-ld-device-scale");
        weakView.lock()->loadRequest(copy);
        return false;
    };
    // The refused original reports no end of its own, so the one end this waits for is the copy's.
    load("/form");
    ASSERT_EQ(stage->sent("/form").size(), 1u);
    EXPECT_EQ(stage->sent("/form")[0].fields["x-ld-device-scale"], "2");
    stage->pagePostsForm(view, "/sent");
    ASSERT_TRUE(runUntil([&] { return delegate->count("finish") == 2; }));
    // The questions are /form, its copy, the post and the post's copy, so index 2 is the form as
    // the page sent it.
    EXPECT_EQ(delegate->asked[2].type, SysWebViewNavigationType::formSubmitted);
    auto sent = stage->sent("/sent");
    // One request for two questions: the refused post must not reach the server, and its copy must
    // reach it once with the body intact.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].body, "alias=Ann");
    EXPECT_EQ(sent[0].fields["x-ld-device-scale"], "2");
    EXPECT_EQ(delegate->count("start"), 2u);
    // A load replaced while the delegate is being asked has not started, so it is not reported as
    // cancelled.
    EXPECT_EQ(delegate->count("fail"), 0u);
}

// The generator puts the engine's name in the test's name, where an index would stand otherwise.
// Such names may hold letters, digits and underscores but no spaces.
INSTANTIATE_TEST_SUITE_P(Engines, SysWebEngineContract, testing::Values("scripted", "browser"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
