#include "ludora/host/ui/SysUndoManager.h"

#include "ludora/host/ui/SysWindow.h"

#include <algorithm>

namespace ludora {

std::uint64_t SysUndoManager::registerUndoWithTarget(const void* target, Step undo) {
    Entry entry{++_lastNumber, target, std::move(undo), _state == State::idle ? std::string() : _runningName};
    if (_state == State::undoing) {
        _redo.push_back(std::move(entry));
    } else {
        if (_state == State::idle)
            _redo.clear();
        _undo.push_back(std::move(entry));
    }
    return _lastNumber;
}

void SysUndoManager::setActionName(std::string name) {
    std::vector<Entry>& list = _state == State::undoing ? _redo : _undo;
    if (!list.empty())
        list.back().name = std::move(name);
}

void SysUndoManager::run(std::vector<Entry>& from, State state) {
    if (_state != State::idle || from.empty())
        return;
    Ref<SysUndoManager> keep = self<SysUndoManager>();
    Entry entry = std::move(from.back());
    from.pop_back();
    _state = state;
    _runningName = entry.name;
    try {
        if (entry.step)
            entry.step();
    } catch (...) {
        _state = State::idle;
        throw;
    }
    _state = State::idle;
}

void SysUndoManager::undo() {
    run(_undo, State::undoing);
}

void SysUndoManager::redo() {
    run(_redo, State::redoing);
}

void SysUndoManager::removeAllActionsWithTarget(const void* target) {
    auto sameTarget = [target](const Entry& entry) {
        return entry.target == target;
    };
    std::erase_if(_undo, sameTarget);
    std::erase_if(_redo, sameTarget);
}

Ref<SysUndoManager> SysFirstResponderUndoManager() {
    Ref<SysWindow> window = SysWindow::keyWindow();
    Ref<SysResponder> first = window ? window->firstResponder() : nullptr;
    return first ? first->undoManager() : nullptr;
}

} // namespace ludora
