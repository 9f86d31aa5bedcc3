/*
 * Sends messages from this process's port names to its daemon or to its own receive rights, and
 * takes messages from the receive queues. A send is prepared first, which resolves the
 * destination, rewrites names and counts owed replies, and is then transmitted over a link or put
 * straight on a local queue. Rights, queues and links live in one shared table under its lock;
 * frames are written under each link's own `writing` lock, with the table's lock released.
 */
#include "ludora/host/ports/SysPort.h"

#include "ludora/host/ports/SysPortInternal.h"
#include "ludora/host/ports/SysPortTable.h"
#include "ludora/host/ports/SysPortWire.h"

#include <cstring>

namespace ludora {

namespace {

// A message on its way: the fixed part with its names in the receiver's terms,
// and where it goes.
struct Outgoing {
    std::vector<std::uint8_t> fixed;
    std::shared_ptr<SysPortLink> link; // none when the destination is one of our own receive rights
    SysPortName localDestination = SysPortNull;
    // Receive rights for which this message made a send-once right, one entry per right made. It
    // is filled only when there is a link, and transmit uses it to take the counts back if the
    // write fails.
    std::vector<SysPortName> owedSendOnce;
};

bool makesRight(std::uint8_t disposition) {
    return disposition == SysMsgTypeMakeSend || disposition == SysMsgTypeMakeSendOnce;
}
bool carriesSendRight(std::uint8_t disposition) {
    return disposition == SysMsgTypeCopySend || disposition == SysMsgTypeMoveSend ||
           disposition == SysMsgTypeMoveSendOnce;
}
// The name that stands for `name` on the way to the destination. Under the table's lock.
bool translateName(SysPortTable& table, Outgoing& out, SysPortName name, std::uint8_t disposition, SysPortName* wire) {
    // A null name passes whatever its disposition, which is how a message without a reply port
    // gets through.
    if (name == SysPortNull) {
        *wire = SysPortNull;
        return true;
    }
    // Making a right needs the receive right itself; holding only a send right to the port is not
    // enough.
    if (makesRight(disposition)) {
        if (!table.receiveRights.count(name))
            return false;
        *wire = name; // the daemon names our receive rights as we do
        if (out.link) {
            if (disposition == SysMsgTypeMakeSendOnce)
                out.owedSendOnce.push_back(name);
            out.link->handedOut.insert(name); // the daemon hears of it when the right goes
        }
        return true;
    }
    if (!carriesSendRight(disposition))
        return false;
    // Between two ports of this process the name needs no change, but it must still name a right
    // held here.
    if (!out.link) {
        *wire = name;
        return table.receiveRights.count(name) || table.sendRights.count(name);
    }
    auto right = table.sendRights.find(name);
    // Wire names belong to one connection, so a right from another link cannot travel on this one.
    // Service ports have no link of their own and are refused here too.
    if (right == table.sendRights.end() || right->second.dead || right->second.link != out.link)
        return false;
    *wire = right->second.wire;
    return true;
}

// Tries our receive rights first, then send rights bound to a link, then service ports. Offset 8
// of the fixed part is the header's remote port, which is overwritten with the name the daemon
// knows.
SysKernReturn resolveDestination(SysPortTable& table, SysPortName destination, Outgoing& out) {
    std::string service;
    {
        std::lock_guard guard(table.lock);
        if (table.receiveRights.count(destination)) {
            out.localDestination = destination;
            return SysKernSuccess;
        }
        auto right = table.sendRights.find(destination);
        if (right == table.sendRights.end() || right->second.dead)
            return SysMsgSendInvalidDest;
        if (right->second.link) {
            out.link = right->second.link;
            SysPortStore32(out.fixed, 8, right->second.wire);
            return SysKernSuccess;
        }
        // Copied out so that the lock can be released before the link is looked up or made.
        service = right->second.service;
    }
    // A service port outlives its daemon: a send after the daemon died connects afresh.
    if (table.linkForService(service, true, &out.link) != SysKernSuccess)
        return SysMsgSendInvalidDest;
    SysPortStore32(out.fixed, 8, SysPortServiceWireName);
    return SysKernSuccess;
}

// Checks the message and rewrites a copy; `fixed` itself stays as it was, so SysPortSend can
// prepare the same message a second time.
SysKernReturn prepare(std::span<const std::uint8_t> fixed, std::span<const SysData> outOfLine, Outgoing& out) {
    if (fixed.size() < sizeof(SysMessageHeader) || fixed.size() > SysPortLargestFixedPart ||
        SysPortLoad32(fixed, 4) != fixed.size())
        return SysMsgSendInvalidHeader;
    out.fixed.assign(fixed.begin(), fixed.end());
    SysPortTable& table = SysPortTable::shared();
    if (SysKernReturn result = resolveDestination(table, SysPortLoad32(fixed, 8), out); result != SysKernSuccess)
        return result;

    std::vector<SysPortDescriptorRef> descriptors;
    std::uint32_t bits = SysPortLoad32(fixed, 0);
    if (!SysPortOutgoingDescriptors(fixed, descriptors))
        return SysMsgSendInvalidData;
    if (SysKernReturn result = SysPortPlaceOutOfLine(out.fixed, descriptors, outOfLine); result != SysKernSuccess)
        return result;

    std::lock_guard guard(table.lock);
    // The lock was free since the destination was resolved, so the link may have broken in
    // between.
    if (out.link && out.link->broken)
        return SysMsgSendInvalidDest;
    // The second byte of the bits is the reply port's disposition: bits 0x1513 give 0x15, or 21,
    // SysMsgTypeMakeSendOnce, while the low byte 0x13 is 19, SysMsgTypeCopySend, for the
    // destination.
    auto replyDisposition = static_cast<std::uint8_t>(bits >> 8);
    SysPortName reply;
    if (!translateName(table, out, SysPortLoad32(fixed, 12), replyDisposition, &reply))
        return SysMsgSendInvalidHeader;
    SysPortStore32(out.fixed, 12, reply);
    for (auto descriptor : descriptors) {
        if (descriptor.type == SysMsgOOLDescriptor)
            continue;
        if (descriptor.type != SysMsgPortDescriptor)
            return SysMsgSendInvalidData;
        // The disposition follows the name (4 bytes), pad1 (4) and pad2 (2) in a port descriptor,
        // hence offset 10.
        std::uint8_t disposition = out.fixed[descriptor.offset + 10];
        SysPortName wire;
        if (!translateName(table, out, SysPortLoad32(fixed, descriptor.offset), disposition, &wire))
            return SysMsgSendInvalidData;
        SysPortStore32(out.fixed, descriptor.offset, wire);
    }
    // A local message does not pass through a link's reader, so it is put into its received form
    // here, with the names unchanged.
    if (!out.link)
        SysPortToReceivedForm(out.fixed, descriptors, [](SysPortName name) { return name; });
    // Counted last, once nothing can fail any more, so a refused message leaves no owed reply
    // behind. The list is empty when there is no link.
    for (SysPortName port : out.owedSendOnce)
        ++out.link->owedSendOnce[port];
    return SysKernSuccess;
}

// Consumes `out` on the local path, so an Outgoing is good for one call. Success over a link means
// that the frame was written, not that the daemon has handled it.
SysKernReturn transmit(Outgoing& out, std::span<const SysData> outOfLine) {
    SysPortTable& table = SysPortTable::shared();
    if (!out.link) {
        SysReceivedMessage message{std::move(out.fixed)};
        for (const SysData& data : outOfLine)
            message.bytes.insert(message.bytes.end(), data.bytes.begin(), data.bytes.end());
        table.deliver(out.localDestination, std::move(message));
        return SysKernSuccess;
    }
    std::vector<std::span<const std::uint8_t>> parts;
    // The parts are views into `out.fixed` and `outOfLine`, which must stay unchanged until the
    // write is done.
    parts.push_back(out.fixed);
    for (const SysData& data : outOfLine)
        parts.push_back(data.bytes);
    bool written;
    {
        // Keeps frames of different threads from mixing on the socket without blocking the whole
        // table during the write.
        std::lock_guard writing(out.link->writing);
        written = SysPortWriteFrame(out.link->socket, SysPortFrameKind::Message, parts);
    }
    if (written)
        return SysKernSuccess;
    {
        std::lock_guard guard(table.lock);
        // When the link broke first, the replies this message asked for have
        // already become send-once notices: the caller will receive them.
        if (out.link->broken && !out.owedSendOnce.empty())
            return SysKernSuccess;
        // The caller is told of the failure, so its replies must no longer count as owed when the
        // link is broken below. With a count of 2 for a port, one of them from this message, 1
        // remains for the other sender.
        for (SysPortName port : out.owedSendOnce)
            if (auto owed = out.link->owedSendOnce.find(port); owed != out.link->owedSendOnce.end())
                if (--owed->second == 0)
                    out.link->owedSendOnce.erase(owed);
    }
    table.breakLink(out.link);
    return SysMsgSendInvalidDest;
}

bool isServicePort(SysPortName name) {
    SysPortTable& table = SysPortTable::shared();
    std::lock_guard guard(table.lock);
    auto right = table.sendRights.find(name);
    // A send right without a link is how the table marks a service port.
    return right != table.sendRights.end() && !right->second.link;
}

// Gives up the thread's reply port when the thread ends.
struct ThreadReplyPort {
    SysPortName name = SysPortNull;
    ~ThreadReplyPort() {
        if (name != SysPortNull)
            SysPortDestroyReceiveRight(name);
    }
};
thread_local ThreadReplyPort threadReplyPort;

} // namespace

SysKernReturn SysPortAllocateReceiveRight(SysPortName* name) {
    SysPortTable& table = SysPortTable::shared();
    std::lock_guard guard(table.lock);
    *name = table.newName();
    table.receiveRights.emplace(*name, SysPortReceiveRight{});
    return SysKernSuccess;
}

SysKernReturn SysPortDestroyReceiveRight(SysPortName name) {
    SysPortTable& table = SysPortTable::shared();
    // Shared ownership keeps these links alive after the table's lock is released.
    std::vector<std::shared_ptr<SysPortLink>> told;
    {
        std::lock_guard guard(table.lock);
        if (!table.receiveRights.erase(name))
            return SysKernInvalidName;
        for (auto& [service, link] : table.links) {
            link->owedSendOnce.erase(name);
            // Erasing from `handedOut` also tells whether the daemon ever got a right to this
            // port; links that never did are not written to.
            if (link->handedOut.erase(name) && !link->broken)
                told.push_back(link);
        }
    }
    // Comes after the erase, so that a thread waiting in SysPortSendReceive looks again, misses
    // the right and returns SysMsgRcvPortDied.
    table.arrived.notify_all();
    // A daemon that holds a right to the port learns that it died, so that whatever it keeps for it can end.
    std::uint8_t body[4];
    // The name goes out untranslated, since receive rights have the same name on both sides.
    SysPortStore32(body, 0, name);
    std::span<const std::uint8_t> parts[] = {body};
    for (const auto& link : told) {
        std::lock_guard writing(link->writing);
        SysPortWriteFrame(link->socket, SysPortFrameKind::PortDied, parts); // a broken link is noticed by its reader
    }
    return SysKernSuccess;
}

SysKernReturn SysPortDeallocate(SysPortName name) {
    SysPortTable& table = SysPortTable::shared();
    std::lock_guard guard(table.lock);
    auto right = table.sendRights.find(name);
    if (right == table.sendRights.end())
        return SysKernInvalidName;
    if (!right->second.link)
        return SysKernSuccess; // a service port keeps its name for the life of the process
    table.sendRights.erase(right);
    return SysKernSuccess;
}

SysKernReturn SysPortSend(std::span<const std::uint8_t> fixed, std::span<const SysData> outOfLine) {
    Outgoing out;
    if (SysKernReturn result = prepare(fixed, outOfLine, out); result != SysKernSuccess)
        return result;
    SysKernReturn result = transmit(out, outOfLine);
    // Only a service port can be retried: another send right is tied to the link that just broke.
    if (result == SysMsgSendInvalidDest && isServicePort(SysPortLoad32(fixed, 8))) {
        // The daemon went away before its reader thread noticed: connect afresh, once.
        Outgoing again;
        if ((result = prepare(fixed, outOfLine, again)) == SysKernSuccess)
            result = transmit(again, outOfLine);
    }
    return result;
}

SysKernReturn SysPortSendReceive(std::span<const std::uint8_t> fixed, std::span<const SysData> outOfLine,
                                 SysPortName replyPort, std::size_t limit, SysReceivedMessage& reply) {
    std::vector<std::uint8_t> message(fixed.begin(), fixed.end());
    // A message too short for a header is passed on unchanged, and SysPortSend refuses it with
    // SysMsgSendInvalidHeader. The caller sets the reply port's disposition in the bits; only the
    // name is filled in here.
    if (message.size() >= sizeof(SysMessageHeader))
        SysPortStore32(message, 12, replyPort);
    if (SysKernReturn result = SysPortSend(message, outOfLine); result != SysKernSuccess)
        return result;
    SysPortTable& table = SysPortTable::shared();
    std::unique_lock guard(table.lock);
    for (;;) {
        // Looked up afresh after each wait, because the right can be destroyed while the lock is
        // released.
        auto right = table.receiveRights.find(replyPort);
        if (right == table.receiveRights.end())
            return SysMsgRcvPortDied;
        if (!right->second.messages.empty()) {
            reply = std::move(right->second.messages.front());
            right->second.messages.pop_front();
            // The limit covers the fixed part and the out-of-line bytes together: 60 and 50 bytes
            // exceed a limit of 100. Even then the message has left the queue and is in `reply`.
            return reply.bytes.size() > limit ? SysMsgRcvTooLarge : SysKernSuccess;
        }
        // One condition serves all ports, so a wake-up may concern another one and the loop checks
        // again.
        table.arrived.wait(guard);
    }
}

SysPortName SysPortThreadReplyPort() {
    if (threadReplyPort.name == SysPortNull)
        SysPortAllocateReceiveRight(&threadReplyPort.name);
    return threadReplyPort.name;
}

void SysPortResetThreadReplyPort() {
    if (threadReplyPort.name != SysPortNull)
        SysPortDestroyReceiveRight(threadReplyPort.name);
    // Cleared so that the next SysPortThreadReplyPort call allocates again and the thread's end
    // does not destroy the old name twice.
    threadReplyPort.name = SysPortNull;
}

void SysPortSetClientIdentity(SysPortClientIdentity identity) {
    SysPortTable& table = SysPortTable::shared();
    std::lock_guard guard(table.lock);
    table.identity = std::move(identity);
}

SysPortClientIdentity SysPortCurrentClientIdentity() {
    SysPortTable& table = SysPortTable::shared();
    {
        std::lock_guard guard(table.lock);
        if (table.identity)
            return *table.identity;
    }
    // Reached with the lock released, when no identity has been set.
    return SysPortMainBundleIdentity();
}

// Answers false when the right does not exist. An empty `wake` is accepted and leaves the port
// without a handler.
bool SysPortSetArrivalHandler(SysPortName receiveRight, std::function<void()> wake) {
    SysPortTable& table = SysPortTable::shared();
    bool waiting;
    {
        std::lock_guard guard(table.lock);
        auto right = table.receiveRights.find(receiveRight);
        if (right == table.receiveRights.end())
            return false;
        right->second.onArrival = wake;
        // Read under the same lock that installs the handler, so messages queued before it are not
        // overlooked. They cause a single call however many there are, so the handler should take
        // messages until none is left.
        waiting = !right->second.messages.empty();
    }
    // Called without the lock, so the handler may call SysPortTryReceive, which takes it.
    if (waiting && wake)
        wake();
    return true;
}

// Does not wait. False means either an empty queue or an unknown right; the two are not told
// apart.
bool SysPortTryReceive(SysPortName receiveRight, SysReceivedMessage& message) {
    SysPortTable& table = SysPortTable::shared();
    std::lock_guard guard(table.lock);
    auto right = table.receiveRights.find(receiveRight);
    if (right == table.receiveRights.end() || right->second.messages.empty())
        return false;
    message = std::move(right->second.messages.front());
    right->second.messages.pop_front();
    return true;
}

// When the right is already dead or unknown, `onDeath` runs on the calling thread before this
// returns, so the caller does not have the token yet at that point.
std::uint64_t SysPortWatchDeath(SysPortName sendRight, std::function<void()> onDeath) {
    SysPortTable& table = SysPortTable::shared();
    std::uint64_t token;
    {
        std::lock_guard guard(table.lock);
        token = table.nextWatchToken++;
        auto right = table.sendRights.find(sendRight);
        if (right != table.sendRights.end() && !right->second.dead) {
            right->second.deathWatchers.emplace(token, std::move(onDeath));
            return token;
        }
    }
    onDeath();
    return token;
}

// An unknown right or token is ignored, so calling this after the right was deallocated does no
// harm.
void SysPortUnwatchDeath(SysPortName sendRight, std::uint64_t token) {
    SysPortTable& table = SysPortTable::shared();
    std::lock_guard guard(table.lock);
    if (auto right = table.sendRights.find(sendRight); right != table.sendRights.end())
        right->second.deathWatchers.erase(token);
}

} // namespace ludora
