/*
 * Opens the tool's connection to arenad and carries single requests over it. A successful connect
 * must come first, since it fetches the request port that ask sends on. Each ask makes a reply
 * port of its own, then blocks until a handler on a global queue hands over the archived answer or
 * the time runs out.
 */
#include "ArenactlClient.h"

#include "ludora/core/daemon/LDDaemonLauncher.h"
#include "ludora/core/daemon/LDDaemonMessages.h"
#include "ludora/core/records/LDAnswerClassRegistry.h"
#include "ludora/host/base/SysPropertyList.h"
#include "ludora/host/ports/SysPortWire.h"

#include <condition_variable>
#include <mutex>

namespace ludora::arenactl {

bool ArenactlClient::connect(bool start, std::string* failure) {
    SysPortSetClientIdentity({ArenactlBundleIdentifier, "1", ""});
    SysKernReturn result =
        start ? LDDaemonLookUpServicePort(&_servicePort) : SysBootstrapLookUp(LDDaemonServiceName, &_servicePort);
    if (result != SysKernSuccess) {
        *failure = start ? "arenad cannot be started (" + std::to_string(result) + ")" : "arenad is not running";
        return false;
    }
    if ((result = LDSendRendezvous(_servicePort, &_requestPort)) != SysKernSuccess) {
        *failure = "arenad does not answer (" + std::to_string(result) + ")";
        return false;
    }
    return true;
}

Ref<LDResponse> ArenactlClient::ask(const std::string& key, const std::optional<SysValue>& body,
                                    std::chrono::milliseconds timeout) const {
    SysPortName replyPort = SysPortNull;
    if (SysPortAllocateReceiveRight(&replyPort) != SysKernSuccess)
        return nullptr;
    // Shared by this call and the handler, so a message handled after the wait has timed out still
    // finds a live lock and archive.
    struct Waiting {
        std::mutex lock;
        std::condition_variable changed;
        std::optional<SysData> archive;
    };
    auto waiting = std::make_shared<Waiting>();
    auto source = SysPortSource::receive(replyPort, SysQueue::global(), [waiting](SysReceivedMessage& message) {
        if (message.header().id != LDMessageDataResult || message.fixedSize() != 60)
            return;
        auto bytes = message.outOfLine(SysPortLoad32(message.bytes, 28), SysPortLoad32(message.bytes, 32));
        std::lock_guard guard(waiting->lock);
        // A result without out-of-line bytes is stored as empty data, which still ends the wait
        // because the optional then has a value.
        waiting->archive = bytes ? SysData(bytes->data(), bytes->size()) : SysData();
        waiting->changed.notify_all();
    });
    source->resume();
    SysDictionary header{{"header-key", key}};
    auto headerBytes = SysPropertyList::dataFromValue(SysValue(header), SysPropertyList::Format::Binary);
    std::optional<SysData> bodyBytes;
    if (body)
        bodyBytes = SysPropertyList::dataFromValue(*body, SysPropertyList::Format::XML);
    Ref<LDResponse> answer;
    if (headerBytes &&
        LDSendDataRequest(_requestPort, replyPort, 1, *headerBytes, bodyBytes.value_or(SysData())) == SysKernSuccess) {
        std::unique_lock guard(waiting->lock);
        // The predicate is tested before sleeping, so an answer that arrived between the send and
        // the lock is not missed.
        if (waiting->changed.wait_for(guard, timeout, [&] { return waiting->archive.has_value(); }))
            if (auto root = SysKeyedUnarchiver::unarchive(*waiting->archive, LDAnswerClassRegistry()))
                answer = root->object<LDResponse>();
    }
    // Reached after a failed send or a timeout too, so the reply port is given back then as well.
    source->cancel();
    SysPortDestroyReceiveRight(replyPort);
    return answer;
}

} // namespace ludora::arenactl
