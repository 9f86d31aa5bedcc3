/*
 * Plays scripted pages to a web view's client as a chain of turns on the main queue. A request is
 * offered to the client, written down as sent, then served on a later turn from the page table,
 * where it finishes, fails, stays open or redirects into a new offer. Two counters keep stale
 * turns quiet: serving and the timeout compare _loadNumber, a page's commands compare
 * _documentNumber. A client must be set before a request is offered, since without one it counts
 * as refused.
 */
#include "support/web/SysScriptedWebEngine.h"

#include "ludora/host/draw/DwContext.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysInputEvent.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace ludora::test {

namespace {

std::string lower(std::string text) {
    // std::tolower is undefined for negative values, so a byte above 127 goes through unsigned
    // char first.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string schemeOf(const std::string& url) {
    std::size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0)
        return {};
    std::string scheme = url.substr(0, colon);
    for (char c : scheme)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return {};
    return lower(scheme);
}

/// The schemes that the real browser loads itself; anything else is a command.
bool isLoadable(const std::string& url) {
    std::string scheme = schemeOf(url);
    return scheme == "http" || scheme == "https" || scheme == "about" || scheme == "data" || scheme == "blob";
}

// Letter case is ignored, so "X-LD-Id" matches. A name shorter than five characters is compared
// whole and cannot match.
bool isLibraryField(const std::string& name) {
    return lower(name.substr(0, 5)) == "x-ld-";
}

/// A request as a page makes it: the library's own fields never go with it.
Ref<SysMutableURLRequest> withoutLibraryFields(const SysMutableURLRequest& request) {
    // Built anew rather than copied, so only the address, method, body and remaining fields carry
    // over.
    auto made = make<SysMutableURLRequest>(request.url());
    made->setHTTPMethod(request.HTTPMethod());
    made->setHTTPBody(request.HTTPBody());
    for (const auto& [name, value] : request.allHTTPHeaderFields())
        if (!isLibraryField(name))
            made->setValueForHTTPHeaderField(value, name);
    return made;
}

std::string withoutQuery(const std::string& url) {
    return url.substr(0, url.find_first_of("?#"));
}

std::string point(DwPoint p) {
    return std::to_string(int(p.x)) + " " + std::to_string(int(p.y));
}

} // namespace

std::string SysScriptedWebEngine::originOf(const std::string& url) {
    std::string scheme = schemeOf(url);
    std::size_t start = scheme.size() + 1;
    // The empty test has to come first: a scheme proves that there is a colon, which keeps `start`
    // within the string, while compare() throws for a position past the end.
    if (scheme.empty() || url.compare(start, 2, "//") != 0)
        return {};
    start += 2;
    std::size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Drops a user name and password; the last '@' counts, so one inside the password does no
    // harm.
    if (std::size_t at = authority.rfind('@'); at != std::string::npos)
        authority.erase(0, at + 1);
    if (authority.empty())
        return {};
    authority = lower(authority);
    std::size_t colon = authority.rfind(':');
    // In "[::1]" the last colon belongs to the host, as a ']' follows it; in "[::1]:80" it starts
    // the port. "Host:80" under http becomes "host", while "host:8080" keeps its port.
    if (colon != std::string::npos && authority.find(']', colon) == std::string::npos) {
        std::string port = authority.substr(colon + 1);
        if ((scheme == "http" && port == "80") || (scheme == "https" && port == "443") || port.empty())
            authority.erase(colon);
    }
    return scheme + "://" + authority;
}

// ---- What a test scripts.

void SysScriptedWebEngine::page(const std::string& url, ScriptedPage page) {
    // Scripting an address again replaces its page, even for a request already sent, as serve()
    // looks the page up only when its turn comes.
    _pages[url] = std::move(page);
}

const ScriptedPage* SysScriptedWebEngine::pageFor(const std::string& url) const {
    auto found = _pages.find(url);
    if (found == _pages.end())
        found = _pages.find(withoutQuery(url));
    return found == _pages.end() ? nullptr : &found->second;
}

// A loadable address keeps its method, body and fields, less the library's own. A command reaches
// the client as a bare request for its address, and the answer is ignored because there is nothing
// to load.
void SysScriptedWebEngine::navigate(Ref<SysMutableURLRequest> request, SysWebViewNavigationType type) {
    if (!request)
        return;
    later([request = std::move(request), type](SysScriptedWebEngine& me) {
        if (isLoadable(request->url()))
            me.offer(withoutLibraryFields(*request), type, false);
        else if (auto client = me.client())
            client->engineShouldStartLoad(make<SysMutableURLRequest>(request->url()), type);
    });
}

void SysScriptedWebEngine::pageSends(std::vector<std::string> commands) {
    sendCommands(std::move(commands), _documentNumber);
}

void SysScriptedWebEngine::sendCommands(std::vector<std::string> commands, std::uint64_t document) {
    if (commands.empty())
        return;
    // One a turn, and only while the document that sends them is shown.
    later([commands = std::move(commands), document](SysScriptedWebEngine& me) mutable {
        // finishLoad() raises the number, so what is left of an earlier page's list ends here.
        if (me._documentNumber != document)
            return;
        std::string first = commands.front();
        commands.erase(commands.begin());
        // offer() queues the serving before the rest of the list is queued below. A page that
        // finishes on that turn therefore cuts the list off; after a refusal or a failure the list
        // goes on.
        if (isLoadable(first)) {
            me.offer(make<SysMutableURLRequest>(first), SysWebViewNavigationType::other, false);
        } else if (auto client = me.client()) {
            client->engineShouldStartLoad(make<SysMutableURLRequest>(first), SysWebViewNavigationType::other);
        }
        me.sendCommands(std::move(commands), document);
    });
}

void SysScriptedWebEngine::scrollTo(DwPoint offset) {
    _scroll = offset;
    draw();
}

std::vector<ScriptedRequest> SysScriptedWebEngine::sentRequestsFor(const std::string& url) const {
    std::vector<ScriptedRequest> found;
    std::copy_if(_sent.begin(), _sent.end(), std::back_inserter(found),
                 [&](const ScriptedRequest& sent) { return sent.url == url; });
    return found;
}

// ---- What the view asks.

void SysScriptedWebEngine::later(std::function<void(SysScriptedWebEngine&)> work) {
    // The weak reference keeps queued work from prolonging the engine's life. _closed is read when
    // the turn comes, so close() also silences work queued before it.
    SysQueue::main()->async([weak = weakSelf<SysScriptedWebEngine>(), work = std::move(work)] {
        if (auto me = weak.lock(); me && !me->_closed)
            work(*me);
    });
}

std::shared_ptr<SysWebEngineClient> SysScriptedWebEngine::client() const {
    return _closed ? nullptr : _client.lock();
}

void SysScriptedWebEngine::loadRequest(const Ref<SysMutableURLRequest>& request) {
    if (_closed || !request)
        return;
    auto copy = request->mutableCopy();
    // Called from within the client's decision, this only notes the request for offer() to pick
    // up; a second call in the same decision replaces the first.
    if (_deciding) {
        _replacement = copy;
        return;
    }
    later([copy](SysScriptedWebEngine& me) { me.offer(copy, SysWebViewNavigationType::other, false); });
}

void SysScriptedWebEngine::stopLoading() {
    // Stops whichever load is running when the turn comes; with none, failLoad() returns without
    // telling the client.
    later([](SysScriptedWebEngine& me) { me.failLoad(SysURLErrorCancelled, "the load was stopped"); });
}

void SysScriptedWebEngine::evaluateScript(const std::string& script) {
    if (_closed)
        return;
    _scripts.push_back(script);
    if (_scriptHandler)
        sendCommands(_scriptHandler(script), _documentNumber);
}

void SysScriptedWebEngine::setViewportSize(DwSize size) {
    _size = size;
    // The queued draw reads _size when it runs, so two resizes in one turn give two frames of the
    // last size.
    if (!_documentURL.empty())
        later([](SysScriptedWebEngine& me) { me.draw(); });
}

void SysScriptedWebEngine::pointer(SysWebPointer kind, DwPoint location) {
    // Indexed by the enum's value, so the order here must follow SysWebPointer's.
    static const char* const names[] = {"down ", "move ", "up "};
    _inputs.push_back(names[int(kind)] + point(location));
}

void SysScriptedWebEngine::wheel(DwPoint location, DwPoint delta) {
    _inputs.push_back("wheel " + point(location) + " by " + point(delta));
}

void SysScriptedWebEngine::key(const SysInputEvent& event) {
    bool down = event.kind == SysInputEvent::Kind::keyDown;
    _inputs.push_back(std::string(down ? "key down " : "key up ") + std::to_string(int(event.key)));
}

void SysScriptedWebEngine::insertText(const std::string& text) {
    _inputs.push_back("text " + text);
}

void SysScriptedWebEngine::close() {
    _closed = true;
    _timeout.cancel();
}

// ---- A load's course, as the real browser runs it.

bool SysScriptedWebEngine::decide(const Ref<SysMutableURLRequest>& request, SysWebViewNavigationType type) {
    auto client = this->client();
    if (!client)
        return false;
    // The flag turns a loadRequest() made inside the callback into a replacement. The old one is
    // cleared first, so what is there afterwards belongs to this answer; it is kept only on a
    // refusal.
    _deciding = true;
    _replacement = nullptr;
    bool allowed = client->engineShouldStartLoad(request, type);
    _deciding = false;
    if (allowed)
        _replacement = nullptr;
    return allowed;
}

void SysScriptedWebEngine::offer(Ref<SysMutableURLRequest> request, SysWebViewNavigationType type, bool redirect) {
    bool allowed = decide(request, type);
    if (!allowed && _replacement && _replacement->url() == request->url()) {
        // Refused in favour of a copy of itself: the copy goes in its place, body and all.
        request = std::exchange(_replacement, nullptr);
        allowed = decide(request, SysWebViewNavigationType::other);
    }
    // A second refusal may leave yet another replacement. That one goes through loadRequest() as a
    // new request on a later turn, not round this method again.
    Ref<SysMutableURLRequest> asked = std::exchange(_replacement, nullptr);
    if (!allowed) {
        // A hop belongs to a load the client already knows of, so its refusal must end that load.
        // A first request has not started anything, and its refusal stays silent.
        if (redirect)
            failLoad(SysURLErrorCancelled, "the redirect was refused");
        if (asked)
            loadRequest(asked);
        return;
    }
    // A hop continues the running load under the same number and timer, so a chain of redirects
    // shares one timeout. startLoad() must run before _loadNumber is read below.
    if (!redirect)
        startLoad();
    _sent.push_back({request->url(), request->HTTPMethod(), request->allHTTPHeaderFields(), request->HTTPBody()});
    std::uint64_t load = _loadNumber;
    later([request, load](SysScriptedWebEngine& me) { me.serve(request, load); });
}

void SysScriptedWebEngine::serve(const Ref<SysMutableURLRequest>& request, std::uint64_t load) {
    if (!_loading || load != _loadNumber)
        return; // a newer load or a stop has ended it
    const ScriptedPage* page = pageFor(request->url());
    if (!page) {
        failLoad(SysURLErrorCannotConnectToHost, "nothing answers at " + originOf(request->url()));
        return;
    }
    // A redirect takes precedence over `ending`. A POST goes on as a GET without a body.
    if (!page->redirect.empty()) {
        auto hop = withoutLibraryFields(*request);
        hop->setURL(page->redirect);
        hop->setHTTPMethod("GET");
        hop->setHTTPBody(std::nullopt);
        offer(hop, SysWebViewNavigationType::other, true);
        return;
    }
    switch (page->ending) {
    case ScriptedPage::Ending::finish:
        finishLoad(request->url(), *page);
        break;
    case ScriptedPage::Ending::fail:
        failLoad(page->errorCode, "the scripted page failed");
        break;
    // The load stays open until the timeout, a stop or a newer load ends it.
    case ScriptedPage::Ending::never:
        break;
    }
}

void SysScriptedWebEngine::startLoad() {
    if (_loading)
        failLoad(SysURLErrorCancelled, "a newer load replaced this one");
    _loading = true;
    // The timer remembers its load's number, so it cannot fail a later one.
    std::uint64_t number = ++_loadNumber;
    _timeout = SysQueue::main()->after(loadTimeoutSeconds, [weak = weakSelf<SysScriptedWebEngine>(), number] {
        if (auto me = weak.lock(); me && me->_loading && me->_loadNumber == number)
            me->failLoad(SysURLErrorTimedOut, "the page took too long");
    });
    if (auto client = this->client())
        client->engineDidStartLoad();
}

// All state changes before the client is told, so a callback that asks for the origin or
// isLoading() sees the new page.
void SysScriptedWebEngine::finishLoad(const std::string& url, const ScriptedPage& page) {
    _loading = false;
    _timeout.cancel();
    _documentURL = url;
    _origin = originOf(url);
    _color = page.color;
    _scroll = {};
    std::uint64_t document = ++_documentNumber;
    // Copied before the callback, which may script this address again and overwrite what `page`
    // refers to.
    std::vector<std::string> commands = page.commands;
    if (auto client = this->client())
        client->engineDidFinishLoad();
    draw();
    sendCommands(std::move(commands), document);
}

void SysScriptedWebEngine::failLoad(std::int64_t code, const std::string& reason) {
    // Lets a load end only once. The document shown before it stays, with its origin and scroll
    // offset.
    if (!_loading)
        return;
    _loading = false;
    _timeout.cancel();
    if (auto client = this->client())
        client->engineDidFailLoad(
            SysError::make(SysURLErrorDomain, code, SysDictionary{{SysLocalizedDescriptionKey, reason}}));
}

void SysScriptedWebEngine::draw() {
    auto client = this->client();
    if (!client || _documentURL.empty())
        return;
    // Before a size is set the frame is 1 by 1; a side of 0 is also raised to 1 for the bitmap.
    DwSize size = _size.value_or(DwSize{1, 1});
    auto context = DwContext::createBitmap({std::max(1.0, size.width), std::max(1.0, size.height)}, 1);
    context->setFillColor(_color);
    context->fillRect({0, 0, size.width, size.height});
    client->engineDidDrawFrame(SysImage::imageWithDwImage(context->makeImage()), _scroll);
}

} // namespace ludora::test
