/*
 * Checks the undo manager with a small value whose undo steps register their own inverse, so
 * running an undo yields the redo and the other way round. Further tests cover the undoing flag,
 * removal by target, and how the manager is found through the first responder's window.
 */
#include "ludora/host/ui/SysUndoManager.h"
#include "ludora/host/ui/SysUIDriver.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

/// A value whose changes register their own undo, as an editor's do.
struct Counter {
    Ref<SysUndoManager> undo = make<SysUndoManager>();
    int value = 0;
    void set(int v, const char* name) {
        int old = value;
        // Registered before the value changes, with the old value copied. After set(1) and set(2),
        // undo runs set(1), which registers set(2) as the redo. The name "ignored" goes nowhere,
        // because the guard below skips naming while a step runs and the manager carries the name
        // over.
        undo->registerUndoWithTarget(this, [this, old] { set(old, "ignored"); });
        if (!undo->isUndoing() && !undo->isRedoing())
            undo->setActionName(name);
        value = v;
    }
};

TEST(SysUndoManager, UndoRegistersTheRedoUnderTheSameName) {
    Counter c;
    c.set(1, "One");
    c.set(2, "Two");
    EXPECT_EQ(c.undo->undoActionName(), "Two");
    c.undo->undo();
    EXPECT_EQ(c.value, 1);
    EXPECT_TRUE(c.undo->canRedo());
    EXPECT_EQ(c.undo->redoActionName(), "Two");
    c.undo->undo();
    EXPECT_EQ(c.value, 0);
    EXPECT_FALSE(c.undo->canUndo());
    c.undo->undo(); // nothing left: nothing happens
    EXPECT_EQ(c.value, 0);
    c.undo->redo();
    c.undo->redo();
    EXPECT_EQ(c.value, 2);
    EXPECT_EQ(c.undo->undoActionName(), "Two");
    c.undo->undo();
    c.set(5, "Five");
    EXPECT_FALSE(c.undo->canRedo()) << "a new change drops what could be redone";
    c.undo->undo();
    EXPECT_EQ(c.value, 1);
}

TEST(SysUndoManager, TellsWhetherAStepIsUndoing) {
    auto undo = make<SysUndoManager>();
    std::vector<bool> seen;
    undo->registerUndoWithTarget(nullptr, [&] { seen.push_back(undo->isUndoing()); });
    EXPECT_FALSE(undo->isUndoing());
    undo->undo();
    EXPECT_EQ(seen, std::vector<bool>{true});
    EXPECT_FALSE(undo->isUndoing());
}

TEST(SysUndoManager, RemovesTheStepsOfOneTarget) {
    auto undo = make<SysUndoManager>();
    int a = 0, b = 0;
    // The addresses serve only to tell the targets apart. The steps of a lie on both sides of b's,
    // so after the removal one undo runs b's step and the next finds nothing.
    undo->registerUndoWithTarget(&a, [&] { ++a; });
    undo->registerUndoWithTarget(&b, [&] { ++b; });
    undo->registerUndoWithTarget(&a, [&] { ++a; });
    undo->removeAllActionsWithTarget(&a);
    undo->undo();
    undo->undo();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

TEST(SysUndoManager, TheFirstRespondersIsItsWindows) {
    SysUIDriver driver;
    EXPECT_EQ(SysFirstResponderUndoManager(), nullptr) << "no first responder, no undo manager";
    struct Focusable : SysView {
        bool canBecomeFirstResponder() const override { return true; }
    };
    auto outer = make<SysView>(DwRect{0, 0, 100, 100});
    auto view = make<Focusable>();
    outer->addSubview(view);
    driver.window()->addSubview(outer);
    ASSERT_TRUE(view->becomeFirstResponder());
    ASSERT_NE(SysFirstResponderUndoManager(), nullptr);
    EXPECT_EQ(SysFirstResponderUndoManager(), driver.window()->undoManager());
    EXPECT_EQ(view->undoManager(), driver.window()->undoManager());
    // Takes away the parent, not the view itself, so the window has to notice that its first
    // responder lies deeper in the removed tree.
    outer->removeFromSuperview();
    EXPECT_EQ(driver.window()->firstResponder(), nullptr) << "a view that left the window takes no keys";
    EXPECT_EQ(view->undoManager(), nullptr);
}

} // namespace
} // namespace ludora
