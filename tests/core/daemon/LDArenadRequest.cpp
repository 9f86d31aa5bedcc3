#include "core/daemon/LDArenadRequest.h"

#include "ludora/core/daemon/LDDaemonMessages.h"
#include "ludora/core/records/LDAnswerClassRegistry.h"
#include "ludora/host/base/SysPropertyList.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/ports/SysPortInternal.h"
#include "ludora/host/ports/SysPortWire.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace ludora {

Ref<LDResponse> LDAskArenad(SysPortName requestPort, const std::string& key, const std::optional<SysValue>& body,
                            SysDictionary header, std::chrono::seconds within) {
    header["header-key"] = key;
    SysPortName replyPort;
    EXPECT_EQ(SysPortAllocateReceiveRight(&replyPort), SysKernSuccess);
    std::mutex lock;
    std::condition_variable changed;
    std::optional<SysData> archive;
    auto source = SysPortSource::receive(replyPort, SysQueue::global(), [&](SysReceivedMessage& message) {
        auto bytes = message.outOfLine(SysPortLoad32(message.bytes, 28), SysPortLoad32(message.bytes, 32));
        std::lock_guard guard(lock);
        archive = bytes ? SysData(bytes->data(), bytes->size()) : SysData();
        changed.notify_all();
    });
    source->resume();
    auto headerBytes = SysPropertyList::dataFromValue(SysValue(header), SysPropertyList::Format::Binary);
    EXPECT_TRUE(headerBytes) << key;
    SysData bodyBytes;
    if (body) {
        auto encoded = SysPropertyList::dataFromValue(*body, SysPropertyList::Format::XML);
        EXPECT_TRUE(encoded) << key;
        bodyBytes = encoded.value_or(SysData());
    }
    EXPECT_EQ(LDSendDataRequest(requestPort, replyPort, 7, headerBytes.value_or(SysData()), bodyBytes), SysKernSuccess);
    std::unique_lock guard(lock);
    EXPECT_TRUE(changed.wait_for(guard, within, [&] { return archive.has_value(); })) << key << ": no answer";
    guard.unlock();
    source->cancel();
    SysPortDestroyReceiveRight(replyPort);
    if (!archive)
        return nullptr;
    auto root = SysKeyedUnarchiver::unarchive(*archive, LDAnswerClassRegistry());
    return root ? root->object<LDResponse>() : nullptr;
}

} // namespace ludora
