#pragma once

#include "ludora/host/base/SysObject.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ludora {

/// Undo and redo of the changes that editors register. A change registers the step that takes it
/// back; undoing runs that step, and what the step registers in turn becomes the redo. A window
/// has one, which its responders share (`SysResponder::undoManager`). Main thread only.
class SysUndoManager : public SysObject {
public:
    using Step = std::function<void()>;

    /// Registers the step that undoes the change just made, and answers a number that names it.
    /// `target` lets `removeAllActionsWithTarget` find the steps again; it is not used otherwise.
    /// Outside undo and redo, a registration empties the redo list.
    std::uint64_t registerUndoWithTarget(const void* target, Step undo);
    /// Names the step registered last (shown as "Undo <name>"). Steps registered while undoing or
    /// redoing take the name of the step being undone or redone.
    void setActionName(std::string name);

    bool canUndo() const { return !_undo.empty(); }
    bool canRedo() const { return !_redo.empty(); }
    std::string undoActionName() const { return _undo.empty() ? std::string() : _undo.back().name; }
    std::string redoActionName() const { return _redo.empty() ? std::string() : _redo.back().name; }
    /// Runs the last step; nothing when there is none, or while a step runs.
    void undo();
    void redo();
    bool isUndoing() const { return _state == State::undoing; }
    bool isRedoing() const { return _state == State::redoing; }
    /// Whether the step named `step` is the one that `undo` would run now.
    bool isLastUndoStep(std::uint64_t step) const { return !_undo.empty() && _undo.back().number == step; }

    void removeAllActionsWithTarget(const void* target);

private:
    enum class State { idle, undoing, redoing };
    struct Entry {
        std::uint64_t number = 0;
        const void* target = nullptr;
        Step step;
        std::string name;
    };
    void run(std::vector<Entry>& from, State state);

    std::vector<Entry> _undo;
    std::vector<Entry> _redo;
    State _state = State::idle;
    /// The name of the step that runs, for what it registers.
    std::string _runningName;
    std::uint64_t _lastNumber = 0;
};

/// The undo manager of the key window's first responder; none when no responder is first or
/// its chain has none.
Ref<SysUndoManager> SysFirstResponderUndoManager();

} // namespace ludora
