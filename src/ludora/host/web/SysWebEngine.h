#pragma once

// What a web view needs of the engine that loads and draws its pages: a real browser, or a
// scripted one in tests. Both are driven and answer on the main thread.

#include "ludora/host/draw/DwGeometry.h"
#include "ludora/host/web/SysWebViewDelegate.h"

#include <memory>
#include <string>

namespace ludora {

class SysImage;
struct SysInputEvent;

/// The engine's word to its view.
class SysWebEngineClient {
public:
    virtual ~SysWebEngineClient() = default;
    virtual bool engineShouldStartLoad(const Ref<SysMutableURLRequest>& request,
                                       SysWebViewNavigationType navigationType) = 0;
    virtual void engineDidStartLoad() = 0;
    virtual void engineDidFinishLoad() = 0;
    virtual void engineDidFailLoad(const Ref<SysError>& error) = 0;
    /// A new picture of the page, one pixel a point, with the page's scroll offset.
    virtual void engineDidDrawFrame(const Ref<SysImage>& frame, DwPoint scrollOffset) = 0;
};

enum class SysWebPointer { down, move, up };

class SysWebEngine : public SysObject {
public:
    /// The client is held weakly; nothing is told to it once it has gone or `close` was called.
    virtual void setClient(std::weak_ptr<SysWebEngineClient> client) = 0;
    virtual void loadRequest(const Ref<SysMutableURLRequest>& request) = 0;
    virtual void stopLoading() = 0;
    virtual bool isLoading() const = 0;
    /// Runs `script` in the main frame's global scope; its result and its errors are dropped.
    virtual void evaluateScript(const std::string& script) = 0;
    /// The scheme, host and port of the document shown, or empty.
    virtual std::string documentOrigin() const = 0;
    virtual void setViewportSize(DwSize size) = 0;
    virtual void pointer(SysWebPointer kind, DwPoint location) = 0;
    virtual void wheel(DwPoint location, DwPoint delta) = 0;
    /// A key going down or up (keys that are no text), or typed text.
    virtual void key(const SysInputEvent& event) = 0;
    virtual void insertText(const std::string& text) = 0;
    /// Ends the page; the engine tells nothing more.
    virtual void close() = 0;
};

} // namespace ludora
