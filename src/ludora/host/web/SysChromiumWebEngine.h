#pragma once

// A web view's page in the shared headless browser. Every document request of the main frame is
// held in the browser until the view's delegate has seen it, and then sent with exactly the
// request's fields (or dropped); addresses of schemes that the browser cannot load reach the
// delegate from the page's own navigation requests, in order, with the page left alive. The page is
// drawn by the browser's screencast, with a transparent background.

#include "ludora/host/base/SysQueue.h"
#include "ludora/host/web/SysWebBrowser.h"
#include "ludora/host/web/SysWebEngine.h"

#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace ludora {

class SysChromiumWebEngine : public SysWebEngine, public SysWebBrowserClient {
public:
    /// How long a load may take before it fails with SysURLErrorTimedOut.
    static constexpr double loadTimeoutSeconds = 30;

    ~SysChromiumWebEngine() override;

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

    // On the browser's reader thread.
    void browserDidSendEvent(const std::string& method, const SysValue& params) override;
    void browserDidEnd() override;

private:
    void open();
    void attach(const std::string& target);
    void enableDomains();
    void becomeReady();
    /// Runs `command` now when the page is ready, else once it is.
    void whenReady(std::function<void()> command);
    void send(const std::string& method, SysDictionary params);
    void handle(const std::string& method, const SysValue& params);
    void requestPaused(const SysValue& params);
    /// Asks the delegate; notes a load that it asks for meanwhile.
    bool decide(const Ref<SysMutableURLRequest>& request, SysWebViewNavigationType type);
    void navigationRequested(const SysValue& params);
    void finishLoad();
    void failLoad(Ref<SysError> error);
    void startLoad(const std::string& networkID);
    void startScreencast();
    void browserEnded();
    void sendInput(std::string method, SysDictionary params);
    void sendNextInput();
    std::shared_ptr<SysWebEngineClient> client() const;

    std::weak_ptr<SysWebEngineClient> _client;
    Ref<SysWebBrowser> _browser;
    std::string _target;
    std::string _session;
    bool _opening = false;
    bool _ready = false;
    bool _closed = false;
    std::vector<std::function<void()>> _waiting;
    std::optional<DwSize> _size;
    std::string _mainFrame;
    std::string _origin;
    /// The request of `loadRequest`, offered to the delegate when its document request comes.
    Ref<SysMutableURLRequest> _programmatic;
    /// How the page's latest navigation came about, for the document request that follows it.
    std::optional<SysWebViewNavigationType> _nextType;
    /// While the delegate decides on a held request: a load that it asks for meanwhile, which
    /// then takes the held request's place instead of starting anew (so a form's body is kept).
    bool _deciding = false;
    Ref<SysMutableURLRequest> _replacement;
    bool _loading = false;
    std::string _loadingRequest;
    std::uint64_t _loadNumber = 0;
    SysTimerHandle _timeout;
    bool _screencasting = false;
    DwPoint _scroll;
    unsigned _buttons = 0;
    /// Input waiting for the browser's answer to the input before it (see `sendInput`).
    std::deque<std::pair<std::string, SysDictionary>> _input;
    bool _inputInFlight = false;
};

} // namespace ludora
