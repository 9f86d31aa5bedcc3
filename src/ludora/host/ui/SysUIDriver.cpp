#include "ludora/host/ui/SysUIDriver.h"

#include "ludora/host/base/SysQueue.h"
#include "ludora/host/device/SysDevice.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/ui/SysButton.h"
#include "ludora/host/ui/SysKeyboard.h"

#include <fstream>

namespace ludora {

namespace {

Ref<SysView> findIn(const Ref<SysView>& view, std::string_view text) {
    if (view->isHidden() || view->alpha() <= 0)
        return nullptr;
    if (view->accessibilityLabel() == text)
        return view;
    for (const Ref<SysView>& child : view->subviews())
        if (Ref<SysView> found = findIn(child, text))
            return found;
    return nullptr;
}

} // namespace

SysUIDriver::SysUIDriver(SysUIDevice device, double scale)
    : _oldScreen(SysScreen::mainScreenBounds().size)
    , _oldScale(SysScreen::mainScreenScale())
    , _oldPad(SysScreen::isPad()) {
    bool tablet = device == SysUIDevice::tablet;
    SysScreen::setMainScreenBounds(tablet ? DwSize{768, 1024} : DwSize{320, 480});
    SysScreen::setUserInterfaceIdiom(tablet ? SysUserInterfaceIdiom::pad : SysUserInterfaceIdiom::phone);
    SysScreen::setMainScreenScale(scale);
    SysScreen::setStatusBarOrientation(SysInterfaceOrientation::portrait);
    SysDevice::setOrientation(SysDeviceOrientation::portrait);
    _window = make<SysWindow>();
    _window->makeKeyAndVisible();
}

SysUIDriver::~SysUIDriver() {
    _window->cancelAllTouches();
    SysButtonPanel::removeAllPanelsWithoutNotice();
    SysScreen::setStatusBarOrientation(SysInterfaceOrientation::portrait);
    SysDevice::setOrientation(SysDeviceOrientation::portrait);
    SysKeyboard::automaticKeyboard()->setHeight(0);
    runMainQueue();
    SysScreen::setMainScreenBounds(_oldScreen);
    SysScreen::setMainScreenScale(_oldScale);
    SysScreen::setUserInterfaceIdiom(_oldPad ? SysUserInterfaceIdiom::pad : SysUserInterfaceIdiom::phone);
}

Ref<SysView> SysUIDriver::find(std::string_view text) const {
    return findIn(_window, text);
}

DwPoint SysUIDriver::screenCenter(const Ref<SysView>& view) const {
    DwRect b = view->bounds();
    DwPoint inWindow = view->convertPointToView({b.midX(), b.midY()}, nullptr);
    return _window->screenPointForWindowPoint(inWindow);
}

bool SysUIDriver::send(const SysInputEvent& event) {
    bool used = _window->sendInputEvent(event);
    runMainQueue();
    render();
    return used;
}

bool SysUIDriver::tap(const Ref<SysView>& view) {
    return view && tapAt(screenCenter(view));
}

bool SysUIDriver::tapAt(DwPoint point) {
    // As with a swipe: what already waits runs first, and nothing lands between the finger's fall and its lift,
    // so that a table reload that was due cannot take away the control under the finger mid-tap.
    runMainQueue();
    render();
    bool used = _window->sendInputEvent(SysInputEvent::touch(SysInputEvent::Kind::touchDown, point));
    send(SysInputEvent::touch(SysInputEvent::Kind::touchUp, point));
    return used;
}

bool SysUIDriver::drag(DwPoint from, DwPoint to, int steps, double seconds) {
    bool used = send(SysInputEvent::touch(SysInputEvent::Kind::touchDown, from));
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        advance(seconds / steps);
        double t = double(i) / steps;
        send(SysInputEvent::touch(SysInputEvent::Kind::touchMove,
                                  {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}));
    }
    send(SysInputEvent::touch(SysInputEvent::Kind::touchUp, to));
    return used;
}

bool SysUIDriver::swipe(DwPoint from, DwPoint to) {
    // What is already waiting runs first, as before any touch, so that it does not land between the stroke and
    // what the stroke set off.
    runMainQueue();
    render();
    bool used = _window->sendInputEvent(SysInputEvent::touch(SysInputEvent::Kind::touchDown, from));
    _window->sendInputEvent(
        SysInputEvent::touch(SysInputEvent::Kind::touchMove, {(from.x + to.x) / 2, (from.y + to.y) / 2}));
    _window->sendInputEvent(SysInputEvent::touch(SysInputEvent::Kind::touchMove, to));
    _window->sendInputEvent(SysInputEvent::touch(SysInputEvent::Kind::touchUp, to));
    runMainQueue();
    render();
    return used;
}

bool SysUIDriver::type(std::string text) {
    return send(SysInputEvent::textEvent(std::move(text)));
}

bool SysUIDriver::pressKey(SysKeyCode key, unsigned modifiers) {
    bool used = send(SysInputEvent::keyDownEvent(key, modifiers));
    send(SysInputEvent::keyUpEvent(key, modifiers));
    return used;
}

bool SysUIDriver::pressAlertButton(int index) {
    std::vector<Ref<SysButtonPanel>> panels = shownAlerts();
    if (panels.empty())
        return false;
    Ref<SysButton> button = panels.back()->buttonAtIndex(index);
    return button && tap(button);
}

bool SysUIDriver::pressAlertButton(std::string_view title) {
    std::vector<Ref<SysButtonPanel>> panels = shownAlerts();
    if (panels.empty())
        return false;
    for (int i = 0; i < panels.back()->numberOfButtons(); ++i)
        if (panels.back()->buttonTitleAtIndex(i) == title)
            return pressAlertButton(i);
    return false;
}

void SysUIDriver::setKeyboardHeight(double height) {
    SysKeyboard::automaticKeyboard()->setHeight(height);
    runMainQueue();
}

void SysUIDriver::runMainQueue() {
    // Timers that fell due reach the main queue from the timer thread; one more timer, due now,
    // arrives after all of them.
    auto reached = std::make_shared<bool>(false);
    SysQueue::main()->after(0.0, [reached] { *reached = true; });
    SysMainQueue::runUntil([&] { return *reached; }, std::chrono::seconds(10));
    SysMainQueue::drain();
}

void SysUIDriver::advance(double seconds) {
    SysClock::advance(SysSeconds(seconds));
    runMainQueue();
    render();
}

SysWindow::RenderResult SysUIDriver::render() {
    return _window->render();
}

Ref<DwImage> SysUIDriver::snapshot() {
    render();
    return _window->buffer() ? _window->buffer()->makeImage() : nullptr;
}

bool SysUIDriver::savePNG(const std::filesystem::path& path) {
    Ref<DwImage> image = snapshot();
    if (!image)
        return false;
    std::string bytes = image->pngData();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    return !bytes.empty() && bool(file);
}

} // namespace ludora
