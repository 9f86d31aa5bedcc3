/*
 * Records lifecycle and rotation callbacks as lines of the form name, space, event, appended to a
 * shared vector. Controllers given the same Log therefore leave one combined order of events,
 * which a test can compare as a whole. The std::function members let a test act inside a callback;
 * an empty one is skipped, and a set one runs after the line for its event has been written.
 */
#pragma once

// A controller that writes what happens to it into a log that tests compare.

#include "ludora/host/ui/SysView.h"
#include "ludora/host/ui/SysViewController.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ludora::testing {

using Log = std::shared_ptr<std::vector<std::string>>;

inline Log makeLog() {
    return std::make_shared<std::vector<std::string>>();
}

class LoggingViewController : public SysViewController {
public:
    LoggingViewController(std::string name, Log log)
        : _name(std::move(name))
        , _log(std::move(log)) {}

    std::function<void()> onLoadView;
    std::function<void()> onWillAppear;
    std::function<void()> onDidAppear;
    std::function<void()> onDidDisappear;
    std::function<bool(SysInterfaceOrientation)> allows;

    // The line goes in before the base class loads the view, while onLoadView waits until that has
    // finished.
    void loadView() override {
        note("loadView");
        SysViewController::loadView();
        if (onLoadView)
            onLoadView();
    }
    void viewDidLoad() override { note("viewDidLoad"); }
    void viewDidUnload() override { note("viewDidUnload"); }
    void viewWillAppear(bool animated) override {
        note(animated ? "willAppear animated" : "willAppear");
        if (onWillAppear)
            onWillAppear();
    }
    void viewDidAppear(bool) override {
        note("didAppear");
        if (onDidAppear)
            onDidAppear();
    }
    void viewWillDisappear(bool) override { note("willDisappear"); }
    void viewDidDisappear(bool) override {
        note("didDisappear");
        if (onDidDisappear)
            onDidDisappear();
    }
    // Asked, not told, so nothing is logged; with allows empty, every orientation is accepted.
    bool shouldAutorotateToInterfaceOrientation(SysInterfaceOrientation o) const override {
        return allows ? allows(o) : true;
    }
    void willRotateToInterfaceOrientationDuration(SysInterfaceOrientation, double) override { note("willRotate"); }
    void willAnimateRotationToInterfaceOrientationDuration(SysInterfaceOrientation, double) override {
        // "moving" needs animations enabled and this controller's view already animating at the
        // moment of the call.
        note(SysView::areAnimationsEnabled() && view()->isAnimating() ? "willAnimate moving" : "willAnimate");
    }
    void didRotateFromInterfaceOrientation(SysInterfaceOrientation) override { note("didRotate"); }

    const std::string& name() const { return _name; }

private:
    // Needs a non-null log, as makeLog gives; a controller named "a" writes "a didAppear".
    void note(const std::string& what) { _log->push_back(_name + " " + what); }

    std::string _name;
    Log _log;
};

inline Ref<LoggingViewController> makeController(const std::string& name, const Log& log) {
    return make<LoggingViewController>(name, log);
}

} // namespace ludora::testing
