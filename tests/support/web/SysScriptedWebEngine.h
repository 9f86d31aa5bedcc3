#pragma once

// A web engine for tests that plays pages from scripts instead of loading them. It calls its view
// as the real browser does, on the main queue and in the same order: the delegate is asked before
// anything is sent, then the load starts and either finishes or fails; a newer load cancels the
// running one (SysURLErrorCancelled) before it starts; a redirect hop is offered as a fresh request
// without the "x-ld-" fields; a page's commands (addresses of schemes the browser cannot load)
// reach the delegate in order and leave the page as it is. It writes down what went out.

#include "ludora/host/base/SysHTTPURLResponse.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/draw/DwColor.h"
#include "ludora/host/web/SysWebEngine.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ludora::test {

/// What a page does when it is loaded.
struct ScriptedPage {
    enum class Ending { finish, fail, never };
    Ending ending = Ending::finish;
    /// The SysURLErrorDomain code of a failing load.
    std::int64_t errorCode = SysURLErrorCannotConnectToHost;
    /// An address that the server sends the browser on to instead of answering.
    std::string redirect;
    /// What the page sends once it has loaded, in order, one a turn of the main queue: commands
    /// ("ludora:status:0") as the page writes them, or addresses it goes to.
    std::vector<std::string> commands;
    /// The page's one colour; clear by default, as the service's pages are.
    DwColor color = DwColor::rgba(0, 0, 0, 0);
};

/// A request as it went out.
struct ScriptedRequest {
    std::string url;
    std::string method;
    SysHTTPHeaders fields;
    std::optional<std::string> body;
};

class SysScriptedWebEngine : public SysWebEngine {
public:
    /// As long as the real browser's, on SysClock.
    static constexpr double loadTimeoutSeconds = 30;

    /// The page served at `url`: matched whole, else without its query and fragment. An address
    /// without a page cannot be reached (SysURLErrorCannotConnectToHost).
    void page(const std::string& url, ScriptedPage page);
    /// The page goes to `request` (a link, a form) as if the user had made it.
    void navigate(Ref<SysMutableURLRequest> request, SysWebViewNavigationType type);
    /// The page shown sends these, in order; an address of a loadable scheme is a navigation.
    void pageSends(std::vector<std::string> commands);
    /// What a script evaluated in the page makes it send.
    void setScriptHandler(std::function<std::vector<std::string>(const std::string& script)> handler) {
        _scriptHandler = std::move(handler);
    }
    /// The page scrolls to `offset` and draws a new frame.
    void scrollTo(DwPoint offset);

    const std::vector<ScriptedRequest>& sentRequests() const { return _sent; }
    std::vector<ScriptedRequest> sentRequestsFor(const std::string& url) const;
    const std::vector<std::string>& evaluatedScripts() const { return _scripts; }
    /// Pointer, wheel, key and text input, one line each ("down 10 20", "text Ann").
    const std::vector<std::string>& inputs() const { return _inputs; }
    std::optional<DwSize> viewportSize() const { return _size; }
    /// The address of the document shown, or empty.
    const std::string& documentURL() const { return _documentURL; }
    bool isClosed() const { return _closed; }

    void setClient(std::weak_ptr<SysWebEngineClient> client) override { _client = std::move(client); }
    void loadRequest(const Ref<SysMutableURLRequest>& request) override;
    void stopLoading() override;
    bool isLoading() const override { return _loading; }
    void evaluateScript(const std::string& script) override;
    std::string documentOrigin() const override { return _origin; }
    void setViewportSize(DwSize size) override;
    void pointer(SysWebPointer kind, DwPoint location) override;
    void wheel(DwPoint location, DwPoint delta) override;
    void key(const SysInputEvent& event) override;
    void insertText(const std::string& text) override;
    void close() override;

    /// The scheme, host and port of an address as a browser names its origin (no default port),
    /// or empty for one without a host.
    static std::string originOf(const std::string& url);

private:
    /// Runs `work` on a later turn of the main queue, unless the engine has been closed or freed.
    void later(std::function<void(SysScriptedWebEngine&)> work);
    std::shared_ptr<SysWebEngineClient> client() const;
    bool decide(const Ref<SysMutableURLRequest>& request, SysWebViewNavigationType type);
    /// A main-frame document request: offered, then sent or dropped.
    void offer(Ref<SysMutableURLRequest> request, SysWebViewNavigationType type, bool redirect);
    void serve(const Ref<SysMutableURLRequest>& request, std::uint64_t load);
    void startLoad();
    void finishLoad(const std::string& url, const ScriptedPage& page);
    void failLoad(std::int64_t code, const std::string& reason);
    void sendCommands(std::vector<std::string> commands, std::uint64_t document);
    void draw();
    const ScriptedPage* pageFor(const std::string& url) const;

    std::weak_ptr<SysWebEngineClient> _client;
    std::map<std::string, ScriptedPage> _pages;
    std::function<std::vector<std::string>(const std::string&)> _scriptHandler;
    std::vector<ScriptedRequest> _sent;
    std::vector<std::string> _scripts;
    std::vector<std::string> _inputs;
    std::optional<DwSize> _size;
    bool _closed = false;
    bool _deciding = false;
    Ref<SysMutableURLRequest> _replacement;
    bool _loading = false;
    std::uint64_t _loadNumber = 0;
    SysTimerHandle _timeout;
    std::string _documentURL;
    std::string _origin;
    DwColor _color = DwColor::rgba(0, 0, 0, 0);
    std::uint64_t _documentNumber = 0;
    DwPoint _scroll;
};

} // namespace ludora::test
