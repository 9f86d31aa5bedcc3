/*
 * Places an engine's page in the view tree: calls and input go down to the engine, its load events
 * go up to the weakly held delegate, and its frames become the picture that drawRect paints. The
 * engine gets its client and first viewport size in didConstruct, and later size changes reach it
 * through setFrame or setBounds, which share _viewport as the size last sent.
 */
#include "ludora/host/web/SysWebView.h"

#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysInputEvent.h"
#include "ludora/host/ui/SysTouch.h"
#include "ludora/host/web/SysChromiumWebEngine.h"

namespace ludora {

SysWebView::SysWebView(const DwRect& frame)
    : SysWebView(frame, make<SysChromiumWebEngine>()) {}

SysWebView::SysWebView(const DwRect& frame, Ref<SysWebEngine> engine)
    : SysView(frame)
    , _engine(std::move(engine)) {
    setOpaque(false);
}

SysWebView::~SysWebView() {
    // Others may hold the engine too, so the page is ended outright and not left to the last
    // reference.
    if (_engine)
        _engine->close();
}

// The client is set here because self() needs an owned object, which the constructor does not have
// yet.
void SysWebView::didConstruct() {
    SysView::didConstruct();
    _engine->setClient(std::static_pointer_cast<SysWebEngineClient>(self<SysWebView>()));
    _viewport = bounds().size;
    _engine->setViewportSize(_viewport);
}

void SysWebView::loadRequest(const Ref<SysMutableURLRequest>& request) {
    _engine->loadRequest(request);
}

void SysWebView::stopLoading() {
    _engine->stopLoading();
}

bool SysWebView::isLoading() const {
    return _engine->isLoading();
}

void SysWebView::evaluateScript(const std::string& script) {
    _engine->evaluateScript(script);
}

std::string SysWebView::documentOrigin() const {
    return _engine->documentOrigin();
}

void SysWebView::setFrame(const DwRect& frame) {
    SysView::setFrame(frame);
    // A pure move, say from (0, 0) to (10, 20) at 320 by 480, sends nothing to the engine.
    if (bounds().size != _viewport) {
        _viewport = bounds().size;
        _engine->setViewportSize(_viewport);
    }
}

void SysWebView::setBounds(const DwRect& bounds) {
    SysView::setBounds(bounds);
    if (bounds.size != _viewport) {
        _viewport = bounds.size;
        _engine->setViewportSize(_viewport);
    }
}

void SysWebView::drawRect(const DwRect&) {
    if (_picture)
        _picture->drawAtPoint(bounds().origin);
}

// ---- Input goes to the page.

void SysWebView::pointer(SysWebPointer kind, const SysTouchSet& touches) {
    if (touches.empty())
        return;
    // One touch stands for the whole set. Taking off the bounds origin matches drawRect, which
    // paints the picture there: with bounds at (0, 50), a touch at (30, 80) is the page's (30,
    // 30).
    DwPoint location = (*touches.begin())->locationInView(self<SysView>());
    _engine->pointer(kind, {location.x - bounds().origin.x, location.y - bounds().origin.y});
}

void SysWebView::touchesBeganWithEvent(const SysTouchSet& touches, const Ref<SysEvent>&) {
    becomeFirstResponder();
    pointer(SysWebPointer::down, touches);
}

void SysWebView::touchesMovedWithEvent(const SysTouchSet& touches, const Ref<SysEvent>&) {
    pointer(SysWebPointer::move, touches);
}

void SysWebView::touchesEndedWithEvent(const SysTouchSet& touches, const Ref<SysEvent>&) {
    pointer(SysWebPointer::up, touches);
}

// SysWebPointer has no cancelled kind, so the press ends with an up; otherwise the page would
// still see the pointer held down.
void SysWebView::touchesCancelledWithEvent(const SysTouchSet& touches, const Ref<SysEvent>&) {
    pointer(SysWebPointer::up, touches);
}

bool SysWebView::handleKeyDown(const SysInputEvent& event) {
    _engine->key(event);
    return true;
}

bool SysWebView::handleKeyUp(const SysInputEvent& event) {
    _engine->key(event);
    return true;
}

bool SysWebView::handleText(const std::string& text) {
    _engine->insertText(text);
    return true;
}

bool SysWebView::handleWheel(const SysInputEvent& event) {
    _engine->wheel(event.location, event.wheelDelta);
    return true;
}

// ---- The engine's word, passed on to the delegate.

bool SysWebView::engineShouldStartLoad(const Ref<SysMutableURLRequest>& request,
                                       SysWebViewNavigationType navigationType) {
    auto delegate = _delegate.lock();
    // Without a delegate the load may start.
    return !delegate ||
           delegate->webViewShouldStartLoadWithRequestNavigationType(self<SysWebView>(), request, navigationType);
}

void SysWebView::engineDidStartLoad() {
    if (auto delegate = _delegate.lock())
        delegate->webViewDidStartLoad(self<SysWebView>());
}

void SysWebView::engineDidFinishLoad() {
    if (auto delegate = _delegate.lock())
        delegate->webViewDidFinishLoad(self<SysWebView>());
}

void SysWebView::engineDidFailLoad(const Ref<SysError>& error) {
    if (auto delegate = _delegate.lock())
        delegate->webViewDidFailLoadWithError(self<SysWebView>(), error);
}

void SysWebView::engineDidDrawFrame(const Ref<SysImage>& frame, DwPoint scrollOffset) {
    _picture = frame;
    setNeedsDisplay();
    // The offset is stored first, so that pageScrollOffset() already gives the new value inside
    // scrollViewDidScroll. A frame at an unchanged offset only repaints.
    if (scrollOffset.x != _scroll.x || scrollOffset.y != _scroll.y) {
        _scroll = scrollOffset;
        scrollViewDidScroll(scrollOffset);
    }
}

} // namespace ludora
