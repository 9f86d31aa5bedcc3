#pragma once

#include "ludora/host/ui/SysView.h"
#include "ludora/host/web/SysWebEngine.h"

namespace ludora {

/// A web page in the view tree, one page pixel a point. Its picture has a transparent background,
/// so that what lies behind the view shows where the page paints nothing. Touches, the wheel and
/// keys go to the page; it follows the view's size. Nothing is told to the delegate once the view
/// has gone.
class SysWebView : public SysView, public SysWebEngineClient {
public:
    /// A view whose pages the shared browser loads.
    explicit SysWebView(const DwRect& frame);
    /// A view over another engine (tests script one).
    SysWebView(const DwRect& frame, Ref<SysWebEngine> engine);
    ~SysWebView() override;
    void didConstruct() override;

    /// Not owned.
    WeakRef<SysWebViewDelegate> delegate() const { return _delegate; }
    void setDelegate(WeakRef<SysWebViewDelegate> delegate) { _delegate = std::move(delegate); }

    /// Loads a copy of `request`, which the delegate sees first.
    void loadRequest(const Ref<SysMutableURLRequest>& request);
    void stopLoading();
    bool isLoading() const;
    /// Runs `script` in the page; its result and errors are dropped, so it may run later.
    void evaluateScript(const std::string& script);
    /// The scheme, host and port of the document shown ("https://example.org:8443"), or empty.
    std::string documentOrigin() const;

    /// The bar of previous, next and done over the keyboard while a form field is edited. The
    /// host draws no keyboard, so this is a setting only.
    bool showsFormAccessory() const { return _showsFormAccessory; }
    void setShowsFormAccessory(bool shows) { _showsFormAccessory = shows; }
    /// The shadow at the edges of a page scrolled past its end; a setting only, as above.
    bool showsScrollShadow() const { return _showsScrollShadow; }
    void setShowsScrollShadow(bool shows) { _showsScrollShadow = shows; }

    /// The page's scroll offset as last drawn.
    DwPoint pageScrollOffset() const { return _scroll; }
    /// Called when the page has scrolled, with its new offset.
    virtual void scrollViewDidScroll(DwPoint contentOffset) {}

    void setFrame(const DwRect& frame) override;
    void setBounds(const DwRect& bounds) override;
    void drawRect(const DwRect& rect) override;
    bool canBecomeFirstResponder() const override { return true; }
    void touchesBeganWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) override;
    void touchesMovedWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) override;
    void touchesEndedWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) override;
    void touchesCancelledWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) override;
    bool handleKeyDown(const SysInputEvent& event) override;
    bool handleKeyUp(const SysInputEvent& event) override;
    bool handleText(const std::string& text) override;
    bool handleWheel(const SysInputEvent& event) override;

    /// The last picture of the page, or none before the first.
    const Ref<SysImage>& pagePicture() const { return _picture; }

private:
    bool engineShouldStartLoad(const Ref<SysMutableURLRequest>& request,
                               SysWebViewNavigationType navigationType) override;
    void engineDidStartLoad() override;
    void engineDidFinishLoad() override;
    void engineDidFailLoad(const Ref<SysError>& error) override;
    void engineDidDrawFrame(const Ref<SysImage>& frame, DwPoint scrollOffset) override;
    void pointer(SysWebPointer kind, const SysTouchSet& touches);

    Ref<SysWebEngine> _engine;
    WeakRef<SysWebViewDelegate> _delegate;
    Ref<SysImage> _picture;
    DwPoint _scroll;
    DwSize _viewport;
    bool _showsFormAccessory = true;
    bool _showsScrollShadow = true;
};

} // namespace ludora
