/*
 * Turns port events into handler calls on a queue. The port table's callbacks hold only a weak
 * reference and queue a work item, which then fetches messages or reports the death. `_lock`
 * guards the handlers and flags and is released before a handler is called, while `_running` is
 * held throughout the call. A source does nothing until `resume`, and `cancel` is final.
 */
#include "ludora/host/ports/SysPort.h"

#include "ludora/host/ports/SysPortInternal.h"

#include <mutex>

namespace ludora {

namespace {

// Events reach the queue as work items; `_running` keeps the handlers one at a
// time even on a queue that runs work side by side.
class PortSource final : public SysPortSource {
public:
    enum class Kind { Receive, DeadName };

    PortSource(Kind kind, SysPortName name, Ref<SysQueue> queue, MessageHandler onMessage, Handler onDeath)
        : _kind(kind)
        , _name(name)
        , _queue(std::move(queue))
        , _onMessage(std::move(onMessage))
        , _onDeath(std::move(onDeath)) {}

    void setCancelHandler(Handler handler) override {
        std::lock_guard guard(_lock);
        // Has to be set before `cancel`, which takes the handler out once; one set later is not
        // called.
        _onCancel = std::move(handler);
    }

    void resume() override {
        {
            std::lock_guard guard(_lock);
            if (_resumed || _cancelled)
                return;
            _resumed = true;
        }
        // A strong reference here would let the port table keep the source alive for as long as
        // the handler is registered.
        WeakRef<PortSource> weak = std::static_pointer_cast<PortSource>(shared_from_this());
        if (_kind == Kind::Receive) {
            if (!SysPortSetArrivalHandler(_name, [weak] {
                    if (auto source = weak.lock())
                        source->schedule();
                }))
                return;
        } else {
            _watch = SysPortWatchDeath(_name, [weak] {
                if (auto source = weak.lock())
                    source->schedule();
            });
        }
    }

    void cancel() override {
        Handler onCancel;
        {
            std::lock_guard guard(_lock);
            if (_cancelled)
                return;
            _cancelled = true;
            // `fire` copies its handler under the same lock, so a call already under way keeps a
            // valid copy.
            onCancel = std::move(_onCancel);
            _onMessage = nullptr;
            _onDeath = nullptr;
        }
        if (_kind == Kind::Receive)
            SysPortSetArrivalHandler(_name, nullptr);
        else
            SysPortUnwatchDeath(_name, _watch);
        if (onCancel) {
            auto keep = self<PortSource>();
            // Queued rather than called here, because `cancel` may run inside a handler, where
            // `_running` is already held and locking it again would deadlock.
            _queue->async([keep, onCancel = std::move(onCancel)] {
                // After a handler that is running now, never beside it.
                std::lock_guard running(keep->_running);
                onCancel();
            });
        }
    }

    bool isCancelled() const override {
        std::lock_guard guard(_lock);
        return _cancelled;
    }

private:
    void schedule() {
        auto keep = self<PortSource>();
        // The strong reference keeps the source alive until the work item has run.
        _queue->async([keep] { keep->fire(); });
    }

    void fire() {
        std::lock_guard running(_running);
        if (_kind == Kind::DeadName) {
            Handler onDeath;
            {
                std::lock_guard guard(_lock);
                // However many items were queued, the death is reported once, and not after a
                // cancel.
                if (_cancelled || _fired)
                    return;
                _fired = true;
                onDeath = _onDeath;
            }
            if (onDeath)
                onDeath();
            return;
        }
        // Takes all that is waiting. If three arrivals queue three items, the first may handle all
        // three messages and the others find nothing.
        for (;;) {
            MessageHandler onMessage;
            {
                // Looked up again for each message, so a handler that cancels the source stops the
                // loop before the next one is taken.
                std::lock_guard guard(_lock);
                if (_cancelled)
                    return;
                onMessage = _onMessage;
            }
            SysReceivedMessage message;
            // The handler is tested first, so no message is taken off the port without someone to
            // receive it.
            if (!onMessage || !SysPortTryReceive(_name, message))
                return;
            onMessage(message);
        }
    }

    const Kind _kind;
    const SysPortName _name;
    const Ref<SysQueue> _queue;
    mutable std::mutex _lock;
    // Taken before `_lock` where both are needed; the reverse order could deadlock.
    std::mutex _running;
    MessageHandler _onMessage;
    Handler _onDeath;
    Handler _onCancel;
    std::uint64_t _watch = 0;
    bool _resumed = false;
    bool _cancelled = false;
    bool _fired = false;
};

} // namespace

Ref<SysPortSource> SysPortSource::receive(SysPortName receiveRight, Ref<SysQueue> queue, MessageHandler onMessage) {
    // Without a queue there is nowhere to run handlers, so the caller gets a null source.
    if (!queue)
        return nullptr;
    return make<PortSource>(PortSource::Kind::Receive, receiveRight, std::move(queue), std::move(onMessage), nullptr);
}

Ref<SysPortSource> SysPortSource::deadName(SysPortName sendRight, Ref<SysQueue> queue, Handler onDeath) {
    if (!queue)
        return nullptr;
    return make<PortSource>(PortSource::Kind::DeadName, sendRight, std::move(queue), nullptr, std::move(onDeath));
}

} // namespace ludora
