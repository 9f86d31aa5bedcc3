#include "ludora/host/web/SysChromiumWebEngine.h"

#include "ludora/host/base/SysBase64.h"
#include "ludora/host/base/SysLog.h"
#include "ludora/host/base/SysPropertyList.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysInputEvent.h"
#include <cstdlib>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace ludora {

namespace {

std::string text(const SysValue& value, std::string_view key) {
    const SysValue* member = value[key];
    return member && member->string() ? *member->string() : std::string();
}

double number(const SysValue& value, std::string_view key) {
    const SysValue* member = value[key];
    return member && member->isNumber() ? member->doubleValue() : 0;
}

/// The scheme of an address, in lower case, or empty when it has none.
std::string schemeOf(const std::string& url) {
    std::size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0)
        return {};
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return {};
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return scheme;
}

/// Schemes that the browser loads itself; anything else is a command for the delegate.
bool isLoadable(const std::string& url) {
    std::string scheme = schemeOf(url);
    return scheme == "http" || scheme == "https" || scheme == "about" || scheme == "data" || scheme == "blob";
}

SysWebViewNavigationType navigationTypeFor(const std::string& reason) {
    if (reason == "anchorClick")
        return SysWebViewNavigationType::linkClicked;
    if (reason == "formSubmissionGet" || reason == "formSubmissionPost")
        return SysWebViewNavigationType::formSubmitted;
    if (reason == "reload")
        return SysWebViewNavigationType::reload;
    return SysWebViewNavigationType::other;
}

Ref<SysError> urlError(std::int64_t code, const std::string& reason) {
    return SysError::make(SysURLErrorDomain, code, SysDictionary{{SysLocalizedDescriptionKey, reason}});
}

/// The URL-loading code of a failure as the browser names it.
std::int64_t codeFor(const std::string& failure) {
    static const std::pair<const char*, std::int64_t> table[] = {
        {"net::ERR_ABORTED", SysURLErrorCancelled},
        {"net::ERR_INTERNET_DISCONNECTED", SysURLErrorNotConnectedToInternet},
        {"net::ERR_NETWORK_CHANGED", SysURLErrorNetworkConnectionLost},
        {"net::ERR_NAME_NOT_RESOLVED", SysURLErrorCannotFindHost},
        {"net::ERR_CONNECTION_REFUSED", SysURLErrorCannotConnectToHost},
        {"net::ERR_ADDRESS_UNREACHABLE", SysURLErrorCannotConnectToHost},
        {"net::ERR_CONNECTION_RESET", SysURLErrorNetworkConnectionLost},
        {"net::ERR_CONNECTION_CLOSED", SysURLErrorNetworkConnectionLost},
        {"net::ERR_TIMED_OUT", SysURLErrorTimedOut},
        {"net::ERR_CONNECTION_TIMED_OUT", SysURLErrorTimedOut},
        {"net::ERR_EMPTY_RESPONSE", SysURLErrorBadServerResponse},
        {"net::ERR_INVALID_RESPONSE", SysURLErrorBadServerResponse},
    };
    for (const auto& [name, code] : table)
        if (failure == name)
            return code;
    if (failure.rfind("net::ERR_CERT_", 0) == 0)
        return SysURLErrorServerCertificateUntrusted;
    if (failure.rfind("net::ERR_SSL_", 0) == 0)
        return SysURLErrorSecureConnectionFailed;
    return SysURLErrorUnknown;
}

bool isLibraryField(const std::string& name) {
    return name.size() >= 5 && std::equal(name.begin(), name.begin() + 5, "x-ld-", [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

/// The request as the page sent it, less the library's own fields: those go with the request that
/// the delegate allowed and never on to another.
Ref<SysMutableURLRequest> pageRequest(const SysValue& request) {
    auto made = make<SysMutableURLRequest>(text(request, "url"));
    made->setHTTPMethod(text(request, "method").empty() ? "GET" : text(request, "method"));
    if (const SysValue* headers = request["headers"]; headers && headers->dictionary())
        for (const auto& [name, value] : *headers->dictionary())
            if (value.string() && !isLibraryField(name))
                made->setValueForHTTPHeaderField(*value.string(), name);
    if (const SysValue* body = request["postData"]; body && body->string())
        made->setHTTPBody(*body->string());
    return made;
}

/// The key's name and the virtual key code that pages see.
struct KeyName {
    SysKeyCode key;
    const char* name;
    int code;
};
constexpr KeyName keyNames[] = {
    {SysKeyCode::returnKey, "Enter", 13},
    {SysKeyCode::escape, "Escape", 27},
    {SysKeyCode::backspace, "Backspace", 8},
    {SysKeyCode::tab, "Tab", 9},
    {SysKeyCode::home, "Home", 36},
    {SysKeyCode::end, "End", 35},
    {SysKeyCode::pageUp, "PageUp", 33},
    {SysKeyCode::pageDown, "PageDown", 34},
    {SysKeyCode::deleteForward, "Delete", 46},
    {SysKeyCode::left, "ArrowLeft", 37},
    {SysKeyCode::up, "ArrowUp", 38},
    {SysKeyCode::right, "ArrowRight", 39},
    {SysKeyCode::down, "ArrowDown", 40},
};

} // namespace

SysChromiumWebEngine::~SysChromiumWebEngine() {
    _timeout.cancel();
    if (_browser) {
        _browser->removeClient(_session);
        if (!_target.empty())
            _browser->send("Target.closeTarget", SysDictionary{{"targetId", _target}});
    }
}

std::shared_ptr<SysWebEngineClient> SysChromiumWebEngine::client() const {
    return _closed ? nullptr : _client.lock();
}

// ---- Opening the page.

void SysChromiumWebEngine::open() {
    if (_opening || _ready || _closed)
        return;
    _browser = SysWebBrowser::shared();
    if (!_browser)
        return;
    _opening = true;
    std::weak_ptr<SysChromiumWebEngine> weak = weakSelf<SysChromiumWebEngine>();
    _browser->send("Target.createTarget", SysDictionary{{"url", "about:blank"}}, {},
                   [weak](const SysValue& result, const std::string& error) {
                       std::string target = text(result, "targetId");
                       SysQueue::main()->async([weak, target, error] {
                           if (auto me = weak.lock()) {
                               if (error.empty() && !target.empty())
                                   me->attach(target);
                               else
                                   me->browserEnded();
                           }
                       });
                   });
}

void SysChromiumWebEngine::attach(const std::string& target) {
    _target = target;
    _mainFrame = target; // a page's main frame bears the page's name
    std::weak_ptr<SysChromiumWebEngine> weak = weakSelf<SysChromiumWebEngine>();
    _browser->send("Target.attachToTarget", SysDictionary{{"targetId", target}, {"flatten", true}}, {},
                   [weak](const SysValue& result, const std::string& error) {
                       std::string session = text(result, "sessionId");
                       // Events of the session may follow at once: take them from here on.
                       if (auto me = weak.lock(); me && error.empty() && !session.empty())
                           me->_browser->addClient(session, std::static_pointer_cast<SysWebBrowserClient>(me));
                       SysQueue::main()->async([weak, session] {
                           if (auto me = weak.lock()) {
                               me->_session = session;
                               if (session.empty())
                                   me->browserEnded();
                               else
                                   me->enableDomains();
                           }
                       });
                   });
}

void SysChromiumWebEngine::enableDomains() {
    // The page is ready once the browser has answered the last of these: a navigation that starts
    // earlier may tell only part of its course.
    const std::pair<const char*, SysDictionary> commands[] = {
        {"Page.enable", {}},
        {"Page.setLifecycleEventsEnabled", SysDictionary{{"enabled", true}}},
        {"Network.enable", {}},
        {"Fetch.enable", SysDictionary{{"patterns", SysArray{SysDictionary{{"resourceType", "Document"},
                                                                           {"requestStage", "Request"}}}}}},
        {"Emulation.setDefaultBackgroundColorOverride",
         SysDictionary{{"color", SysDictionary{{"r", 0}, {"g", 0}, {"b", 0}, {"a", 0}}}}},
    };
    std::size_t last = std::size(commands) - 1;
    for (std::size_t index = 0; index < last; ++index)
        _browser->send(commands[index].first, commands[index].second, _session);
    _browser->send(commands[last].first, commands[last].second, _session,
                   [weak = weakSelf<SysChromiumWebEngine>()](const SysValue&, const std::string& error) {
                       SysQueue::main()->async([weak, error] {
                           if (auto me = weak.lock()) {
                               if (error.empty())
                                   me->becomeReady();
                               else
                                   me->browserEnded();
                           }
                       });
                   });
}

void SysChromiumWebEngine::becomeReady() {
    if (_closed || !_browser)
        return;
    _opening = false;
    _ready = true;
    if (_size)
        setViewportSize(*_size);
    auto waiting = std::exchange(_waiting, {});
    for (auto& command : waiting)
        command();
}

void SysChromiumWebEngine::whenReady(std::function<void()> command) {
    if (_ready) {
        command();
        return;
    }
    _waiting.push_back(std::move(command));
    open();
}

void SysChromiumWebEngine::send(const std::string& method, SysDictionary params) {
    if (_browser && _ready)
        _browser->send(method, std::move(params), _session);
}

// Input (and the game's scripts) go to the page one at a time, each once the browser has answered
// the one before: the browser takes typed text, keys and scripts on different paths, and would
// otherwise let a Tab overtake the text typed before it. Pointer moves that wait are merged into the
// latest.
void SysChromiumWebEngine::sendInput(std::string method, SysDictionary params) {
    if (!_browser || !_ready)
        return;
    auto isMove = [](const std::pair<std::string, SysDictionary>& input) {
        auto type = input.second.find("type");
        return input.first == "Input.dispatchMouseEvent" && type != input.second.end() && type->second.string() &&
               *type->second.string() == "mouseMoved";
    };
    std::pair<std::string, SysDictionary> input(std::move(method), std::move(params));
    if (!_input.empty() && isMove(_input.back()) && isMove(input))
        _input.back() = std::move(input);
    else
        _input.push_back(std::move(input));
    if (!_inputInFlight)
        sendNextInput();
}

void SysChromiumWebEngine::sendNextInput() {
    _inputInFlight = false;
    if (!_browser || !_ready || _input.empty()) {
        _input.clear();
        return;
    }
    auto [method, params] = std::move(_input.front());
    _input.pop_front();
    _inputInFlight = true;
    _browser->send(method, std::move(params), _session,
                   [weak = weakSelf<SysChromiumWebEngine>()](const SysValue&, const std::string&) {
                       SysQueue::main()->async([weak] {
                           if (auto me = weak.lock())
                               me->sendNextInput();
                       });
                   });
}

// ---- What the view asks.

void SysChromiumWebEngine::loadRequest(const Ref<SysMutableURLRequest>& request) {
    if (_closed || !request)
        return;
    if (!_ready && !_opening)
        open();
    if (!_ready && !_opening) {
        // No browser: the load fails as a load does, after its start.
        SysQueue::main()->async([weak = weakSelf<SysChromiumWebEngine>()] {
            if (auto me = weak.lock()) {
                me->startLoad({});
                me->failLoad(urlError(SysURLErrorResourceUnavailable, "no web browser is available"));
            }
        });
        return;
    }
    auto copy = request->mutableCopy();
    if (_deciding) {
        _replacement = copy;
        return;
    }
    whenReady([this, copy] {
        _programmatic = copy;
        send("Page.navigate", SysDictionary{{"url", copy->url()}});
    });
}

void SysChromiumWebEngine::stopLoading() {
    send("Page.stopLoading", {});
}

void SysChromiumWebEngine::evaluateScript(const std::string& script) {
    // In line with the input, so that what the script does (focus a field, say) comes before the
    // keys typed after it.
    whenReady([this, script] { sendInput("Runtime.evaluate", SysDictionary{{"expression", script}}); });
}

void SysChromiumWebEngine::setViewportSize(DwSize size) {
    _size = size;
    int width = std::max(1, int(std::lround(size.width))), height = std::max(1, int(std::lround(size.height)));
    send("Emulation.setDeviceMetricsOverride",
         SysDictionary{{"width", width}, {"height", height}, {"deviceScaleFactor", 1}, {"mobile", false}});
    // A page that does not change sends no new picture of its own: ask for one of the new size.
    if (_screencasting) {
        _screencasting = false;
        send("Page.stopScreencast", {});
        startScreencast();
    }
}

void SysChromiumWebEngine::pointer(SysWebPointer kind, DwPoint location) {
    static const char* const types[] = {"mousePressed", "mouseMoved", "mouseReleased"};
    if (kind == SysWebPointer::down)
        _buttons = 1;
    SysDictionary event{{"type", types[int(kind)]}, {"x", location.x},
                        {"y", location.y},          {"button", _buttons || kind == SysWebPointer::up ? "left" : "none"},
                        {"buttons", _buttons},      {"clickCount", kind == SysWebPointer::move ? 0 : 1}};
    if (kind == SysWebPointer::up)
        _buttons = 0;
    sendInput("Input.dispatchMouseEvent", std::move(event));
}

void SysChromiumWebEngine::wheel(DwPoint location, DwPoint delta) {
    sendInput(
        "Input.dispatchMouseEvent",
        SysDictionary{
            {"type", "mouseWheel"}, {"x", location.x}, {"y", location.y}, {"deltaX", delta.x}, {"deltaY", delta.y}});
}

void SysChromiumWebEngine::key(const SysInputEvent& event) {
    for (const KeyName& known : keyNames) {
        if (known.key != event.key)
            continue;
        bool down = event.kind == SysInputEvent::Kind::keyDown;
        SysDictionary params{{"type", down ? "rawKeyDown" : "keyUp"},
                             {"key", known.name},
                             {"code", known.name},
                             {"windowsVirtualKeyCode", known.code}};
        sendInput("Input.dispatchKeyEvent", std::move(params));
        // Return also types a character: that is what submits a form.
        if (down && event.key == SysKeyCode::returnKey)
            sendInput("Input.dispatchKeyEvent", SysDictionary{{"type", "char"}, {"text", "\r"}, {"key", "Enter"}});
        return;
    }
}

void SysChromiumWebEngine::insertText(const std::string& typed) {
    sendInput("Input.insertText", SysDictionary{{"text", typed}});
}

void SysChromiumWebEngine::close() {
    _closed = true;
    _timeout.cancel();
    _waiting.clear();
}

// ---- What the browser tells.

void SysChromiumWebEngine::browserDidSendEvent(const std::string& method, const SysValue& params) {
    if (method == "Page.screencastFrame") {
        // Decoded here, away from the main thread (the browser has answered it already).
        auto bytes = SysBase64::decode(text(params, "data"));
        Ref<SysImage> frame = bytes ? SysImage::imageWithData(std::string_view(bytes->view())) : nullptr;
        const SysValue* metadata = params["metadata"];
        DwPoint scroll =
            metadata ? DwPoint{number(*metadata, "scrollOffsetX"), number(*metadata, "scrollOffsetY")} : DwPoint{};
        if (!frame)
            return;
        SysQueue::main()->async([weak = weakSelf<SysChromiumWebEngine>(), frame, scroll] {
            if (auto me = weak.lock()) {
                me->_scroll = scroll;
                if (auto client = me->client())
                    client->engineDidDrawFrame(frame, scroll);
            }
        });
        return;
    }
    SysQueue::main()->async([weak = weakSelf<SysChromiumWebEngine>(), method, params] {
        if (auto me = weak.lock())
            me->handle(method, params);
    });
}

void SysChromiumWebEngine::browserDidEnd() {
    SysQueue::main()->async([weak = weakSelf<SysChromiumWebEngine>()] {
        if (auto me = weak.lock())
            me->browserEnded();
    });
}

void SysChromiumWebEngine::browserEnded() {
    if (_browser)
        SysLog::write("web view: the browser has ended");
    if (_browser)
        _browser->removeClient(_session);
    _browser = nullptr;
    _target.clear();
    _session.clear();
    _opening = _ready = _screencasting = false;
    _waiting.clear();
    if (_loading)
        failLoad(urlError(SysURLErrorNetworkConnectionLost, "the web browser has ended"));
}

void SysChromiumWebEngine::handle(const std::string& method, const SysValue& params) {
    if (_closed)
        return;
    if (method == "Fetch.requestPaused") {
        requestPaused(params);
    } else if (method == "Page.frameRequestedNavigation") {
        navigationRequested(params);
    } else if (method == "Page.frameNavigated") {
        const SysValue* frame = params["frame"];
        if (frame && text(*frame, "parentId").empty()) {
            _mainFrame = text(*frame, "id");
            _origin = text(*frame, "securityOrigin");
            if (_origin == "null" || _origin == "://")
                _origin.clear();
        }
    } else if (method == "Network.loadingFailed") {
        if (_loading && text(params, "requestId") == _loadingRequest) {
            std::string failure = text(params, "errorText");
            failLoad(urlError(codeFor(failure), failure));
        }
    } else if (method == "Page.lifecycleEvent") {
        // Only the load of the document that this view allowed ends its load: the blank page
        // that a new page starts with, or a document that another replaced, end nothing.
        if (text(params, "name") == "load" && text(params, "frameId") == _mainFrame && _loading &&
            text(params, "loaderId") == _loadingRequest) {
            startScreencast();
            finishLoad();
        }
    } else if (method == "Page.javascriptDialogOpening") {
        // A page's own dialog would stop it for good: nobody can answer it here.
        send("Page.handleJavaScriptDialog", SysDictionary{{"accept", false}});
    } else if (method == "Target.detachedFromTarget" || method == "Inspector.targetCrashed" ||
               method == "Target.targetCrashed") {
        browserEnded();
    }
}

void SysChromiumWebEngine::navigationRequested(const SysValue& params) {
    // Sub-frames neither navigate the view nor give commands.
    if (text(params, "frameId") != _mainFrame)
        return;
    std::string url = text(params, "url");
    SysWebViewNavigationType type = navigationTypeFor(text(params, "reason"));
    if (isLoadable(url)) {
        _nextType = type;
        return;
    }
    // A command for the delegate: the browser loads nothing for it, and the page stays.
    if (auto client = this->client())
        client->engineShouldStartLoad(make<SysMutableURLRequest>(url), type);
}

void SysChromiumWebEngine::requestPaused(const SysValue& params) {
    std::string id = text(params, "requestId");
    const SysValue* request = params["request"];
    bool mainDocument = text(params, "resourceType") == "Document" && text(params, "frameId") == _mainFrame;
    if (!mainDocument || !request) {
        send("Fetch.continueRequest", SysDictionary{{"requestId", id}});
        return;
    }
    bool redirect = params["redirectedRequestId"] != nullptr;
    Ref<SysMutableURLRequest> offered;
    SysWebViewNavigationType type = SysWebViewNavigationType::other;
    if (_programmatic && !redirect) {
        offered = std::exchange(_programmatic, nullptr);
    } else {
        offered = pageRequest(*request);
        if (!redirect && _nextType)
            type = *_nextType;
    }
    _nextType.reset();
    bool allowed = decide(offered, type);
    Ref<SysMutableURLRequest> later;
    if (!allowed && _replacement && _replacement->url() == offered->url()) {
        // Refused in favour of a copy of itself: the copy is offered in turn and, allowed, sent in
        // the held request's place, body and all.
        offered = std::exchange(_replacement, nullptr);
        allowed = decide(offered, SysWebViewNavigationType::other);
    }
    // Any other load asked for meanwhile starts once the held request is dropped.
    later = std::exchange(_replacement, nullptr);
    if (!allowed) {
        send("Fetch.failRequest", SysDictionary{{"requestId", id}, {"errorReason", "Aborted"}});
        if (redirect && _loading)
            failLoad(urlError(SysURLErrorCancelled, "the redirect was refused"));
        if (later)
            loadRequest(later);
        return;
    }
    if (!redirect)
        startLoad(text(params, "networkId"));
    SysArray headers;
    for (const auto& [name, value] : offered->allHTTPHeaderFields())
        headers.push_back(SysDictionary{{"name", name}, {"value", value}});
    SysDictionary go{{"requestId", id}, {"method", offered->HTTPMethod()}, {"headers", std::move(headers)}};
    if (offered->HTTPBody())
        go.emplace("postData", SysBase64::encode(*offered->HTTPBody()));
    if (offered->url() != text(*request, "url"))
        go.emplace("url", offered->url());
    send("Fetch.continueRequest", std::move(go));
}

bool SysChromiumWebEngine::decide(const Ref<SysMutableURLRequest>& request, SysWebViewNavigationType type) {
    auto client = this->client();
    if (!client)
        return false;
    _deciding = true;
    _replacement = nullptr;
    bool allowed = client->engineShouldStartLoad(request, type);
    _deciding = false;
    if (allowed)
        _replacement = nullptr;
    return allowed;
}

// ---- A load's course.

void SysChromiumWebEngine::startLoad(const std::string& networkID) {
    if (_loading)
        failLoad(urlError(SysURLErrorCancelled, "a newer load replaced this one"));
    _loading = true;
    _loadingRequest = networkID;
    std::uint64_t number = ++_loadNumber;
    _timeout = SysQueue::main()->after(loadTimeoutSeconds, [weak = weakSelf<SysChromiumWebEngine>(), number] {
        if (auto me = weak.lock(); me && me->_loading && me->_loadNumber == number) {
            me->stopLoading();
            me->failLoad(urlError(SysURLErrorTimedOut, "the page took too long"));
        }
    });
    if (auto client = this->client())
        client->engineDidStartLoad();
}

void SysChromiumWebEngine::finishLoad() {
    if (!_loading)
        return;
    _loading = false;
    _timeout.cancel();
    if (auto client = this->client())
        client->engineDidFinishLoad();
}

void SysChromiumWebEngine::failLoad(Ref<SysError> error) {
    if (!_loading)
        return;
    _loading = false;
    _timeout.cancel();
    if (auto client = this->client())
        client->engineDidFailLoad(error);
}

void SysChromiumWebEngine::startScreencast() {
    if (_screencasting)
        return;
    _screencasting = true;
    // Frames come only once the page is in front.
    send("Page.bringToFront", {});
    send("Page.startScreencast", SysDictionary{{"format", "png"}, {"everyNthFrame", 1}});
}

} // namespace ludora
