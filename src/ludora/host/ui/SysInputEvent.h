#pragma once

#include "ludora/host/draw/DwGeometry.h"

#include <cstdint>
#include <string>

namespace ludora {

/// Keys by their USB HID usage codes.
enum class SysKeyCode : int {
    none = 0,
    a = 4,
    c = 6,
    v = 25,
    x = 27,
    y = 28,
    z = 29,
    returnKey = 40,
    escape = 41,
    backspace = 42,
    tab = 43,
    space = 44,
    home = 74,
    pageUp = 75,
    deleteForward = 76,
    end = 77,
    pageDown = 78,
    right = 79,
    left = 80,
    down = 81,
    up = 82,
};

/// Modifier keys held with a key, as bits.
enum SysKeyModifier : unsigned {
    SysKeyModifierNone = 0,
    SysKeyModifierShift = 1 << 0,
    SysKeyModifierControl = 1 << 1,
    SysKeyModifierAlternate = 1 << 2,
    SysKeyModifierCommand = 1 << 3,
};

/// One plain input event as a window takes it. Locations are in points of the screen.
struct SysInputEvent {
    /// `markedText` is the text an input method is composing, not yet typed (empty when it ends
    /// without any); the `text` that follows it commits the composition.
    enum class Kind { touchDown, touchMove, touchUp, touchCancel, wheel, keyDown, keyUp, text, markedText };

    Kind kind = Kind::touchDown;
    /// Where a touch or the pointer is.
    DwPoint location;
    /// Tells apart fingers that touch at once; the mouse is one finger.
    int touchID = 0;
    /// Wheel movement in points; positive y moves the content up (scrolls down).
    DwPoint wheelDelta;
    SysKeyCode key = SysKeyCode::none;
    unsigned modifiers = SysKeyModifierNone;
    /// Typed text, UTF-8.
    std::string text;

    static SysInputEvent touch(Kind kind, DwPoint location, int touchID = 0) {
        SysInputEvent e;
        e.kind = kind;
        e.location = location;
        e.touchID = touchID;
        return e;
    }
    static SysInputEvent wheelAt(DwPoint location, DwPoint delta) {
        SysInputEvent e;
        e.kind = Kind::wheel;
        e.location = location;
        e.wheelDelta = delta;
        return e;
    }
    static SysInputEvent keyDownEvent(SysKeyCode key, unsigned modifiers = SysKeyModifierNone) {
        SysInputEvent e;
        e.kind = Kind::keyDown;
        e.key = key;
        e.modifiers = modifiers;
        return e;
    }
    static SysInputEvent keyUpEvent(SysKeyCode key, unsigned modifiers = SysKeyModifierNone) {
        SysInputEvent e = keyDownEvent(key, modifiers);
        e.kind = Kind::keyUp;
        return e;
    }
    static SysInputEvent textEvent(std::string text) {
        SysInputEvent e;
        e.kind = Kind::text;
        e.text = std::move(text);
        return e;
    }
    static SysInputEvent markedTextEvent(std::string text) {
        SysInputEvent e = textEvent(std::move(text));
        e.kind = Kind::markedText;
        return e;
    }
    bool isTouch() const {
        return kind == Kind::touchDown || kind == Kind::touchMove || kind == Kind::touchUp || kind == Kind::touchCancel;
    }
};

} // namespace ludora
