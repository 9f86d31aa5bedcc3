#pragma once

// Playing with the look's controls as a player would: touches held, moved off and cancelled, the events a
// control reports, and the colours on screen.

#include "ludora/host/ui/SysControl.h"
#include "ludora/host/ui/SysUIDriver.h"

#include <memory>
#include <string>
#include <vector>

namespace ludora::test {

/// Logs the touch events a control reports, by name, in order.
class EventLog : public SysResponder {
public:
    std::vector<std::string> events;

    /// Registers for each touch event of `control`; the log must outlive the control's use.
    void watch(const Ref<SysControl>& control) {
        struct Named {
            unsigned event;
            const char* name;
        };
        static const Named named[] = {
            {SysControlEventTouchDown, "down"},           {SysControlEventTouchUpInside, "upInside"},
            {SysControlEventTouchUpOutside, "upOutside"}, {SysControlEventTouchCancel, "cancel"},
            {SysControlEventValueChanged, "changed"},
        };
        for (const Named& n : named) {
            _actions.push_back(std::make_unique<SysAction<>>(n.name));
            std::string name = n.name;
            EventLog* log = this; // the log holds its handlers, so they must not hold it
            handleAction(*_actions.back(), std::function<void()>([log, name] { log->events.push_back(name); }));
            control->addTargetActionForControlEvents(self<SysResponder>(), *_actions.back(), n.event);
        }
    }

private:
    std::vector<std::unique_ptr<SysAction<>>> _actions;
};

/// One finger on the screen, moved and lifted or cancelled by hand, so that a test can look between.
class Finger {
public:
    Finger(SysUIDriver& driver, DwPoint at)
        : _driver(driver)
        , _at(at) {
        send(SysInputEvent::Kind::touchDown, at);
    }
    void moveTo(DwPoint to) {
        _at = to;
        send(SysInputEvent::Kind::touchMove, to);
    }
    void lift() { send(SysInputEvent::Kind::touchUp, _at); }
    void cancel() { send(SysInputEvent::Kind::touchCancel, _at); }

private:
    void send(SysInputEvent::Kind kind, DwPoint at) {
        _driver.window()->sendInputEvent(SysInputEvent::touch(kind, at));
        _driver.runMainQueue();
    }
    SysUIDriver& _driver;
    DwPoint _at;
};

/// The colour on screen at a point of a view.
inline DwColor colorAt(SysUIDriver& driver, const Ref<SysView>& view, DwPoint point) {
    DwPoint screen = view->convertPointToView(point, nullptr);
    Ref<DwImage> shot = driver.snapshot();
    double scale = shot->scale();
    return shot->pixelAt(int(screen.x * scale), int(screen.y * scale));
}

inline double brightness(const DwColor& c) {
    return (c.red + c.green + c.blue) / 3;
}

} // namespace ludora::test
