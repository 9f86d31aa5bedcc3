#include "ludora/core/daemon/LDDaemonMessages.h"

#include "ludora/host/ports/SysPortWire.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <functional>
#include <future>
#include <mutex>

using namespace ludora;
using namespace std::chrono_literals;

namespace {

std::vector<std::uint8_t> message(std::uint32_t bits, std::size_t size, SysPortName remote, std::int32_t id) {
    std::vector<std::uint8_t> bytes(size);
    SysMessageHeader header = {bits, static_cast<std::uint32_t>(size), remote, 0, 0, id};
    std::memcpy(bytes.data(), &header, sizeof header);
    return bytes;
}

// A daemon of one port inside the test: it keeps what it is sent and answers
// a synchronous call with what the test scripts.
class FakeDaemon {
public:
    using Script = std::function<void(const SysReceivedMessage& request)>;

    FakeDaemon() {
        SysPortAllocateReceiveRight(&port);
        _source = SysPortSource::receive(port, SysQueue::serial("fake daemon"), [this](SysReceivedMessage& m) {
            Script script;
            {
                std::lock_guard guard(_lock);
                _received.push_back(m);
                script = _script;
            }
            // Before the answer: once the caller has it, the test may end and take the daemon with it.
            _changed.notify_all();
            if (script && m.header().remotePort)
                script(m);
        });
        _source->resume();
    }
    ~FakeDaemon() {
        // The cancel handler runs after a handler that is still running, so none outlives the daemon.
        std::promise<void> ended;
        _source->setCancelHandler([&ended] { ended.set_value(); });
        _source->cancel();
        ended.get_future().wait();
        SysPortDestroyReceiveRight(port);
    }

    void answerWith(Script script) {
        std::lock_guard guard(_lock);
        _script = std::move(script);
    }
    /// Answers with fixed bytes (and out-of-line bytes) sent to the caller's reply port.
    void answerWithBytes(std::vector<std::uint8_t> bytes, std::vector<SysData> pieces = {}) {
        answerWith([bytes, pieces](const SysReceivedMessage& request) {
            auto reply = bytes;
            SysPortStore32(reply, 8, request.header().remotePort);
            ASSERT_EQ(SysPortSend(reply, pieces), SysKernSuccess);
        });
    }
    SysReceivedMessage waitForMessage(std::size_t index) {
        std::unique_lock guard(_lock);
        EXPECT_TRUE(_changed.wait_for(guard, 5s, [&] { return _received.size() > index; }));
        return _received.size() > index ? _received[index] : SysReceivedMessage{};
    }

    SysPortName port = SysPortNull;

private:
    Ref<SysPortSource> _source;
    std::mutex _lock;
    std::condition_variable _changed;
    std::vector<SysReceivedMessage> _received;
    Script _script;
};

std::vector<std::uint8_t> errorForm(std::int32_t id, std::uint32_t code) {
    auto bytes = message(SysMsgTypeMoveSendOnce, 36, 0, id);
    SysPortStore32(bytes, 32, code);
    return bytes;
}

std::vector<std::uint8_t> rendezvousReply(std::uint8_t disposition, SysPortName port, std::size_t size = 40) {
    auto bytes = message(SysMsgBitsComplex | SysMsgTypeMoveSendOnce, size, 0, 67100);
    SysPortStore32(bytes, 24, 1);
    SysPortStore32(bytes, 28, port);
    bytes[38] = disposition;
    return bytes;
}

TEST(LDDaemonMessages, RendezvousAcceptsOnlyItsSuccessForm) {
    FakeDaemon daemon;
    SysPortName handedOut;
    ASSERT_EQ(SysPortAllocateReceiveRight(&handedOut), SysKernSuccess);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> reply;
        SysKernReturn expected;
    };
    auto wrongId = rendezvousReply(SysMsgTypeMakeSend, handedOut);
    SysPortStore32(wrongId, 20, 67101);
    Case cases[] = {
        {"a send-once right instead of a send right", rendezvousReply(SysMsgTypeMakeSendOnce, handedOut), -300},
        {"error form", errorForm(67100, 5), 5},
        {"error form carrying 0", errorForm(67100, 0), -300},
        {"another id", wrongId, -301},
        {"a simple reply of the success size", message(SysMsgTypeMoveSendOnce, 40, 0, 67100), -300},
        {"the daemon went away", message(0, 24, 0, SysMsgSendOnceNotification), -308},
    };
    for (const Case& c : cases) {
        daemon.answerWithBytes(c.reply);
        SysPortName requestPort = 1234;
        EXPECT_EQ(LDSendRendezvous(daemon.port, &requestPort), c.expected) << c.what;
        EXPECT_EQ(requestPort, 1234u) << c.what;
    }
    daemon.answerWithBytes(rendezvousReply(SysMsgTypeMakeSend, handedOut));
    SysPortName requestPort = SysPortNull;
    ASSERT_EQ(LDSendRendezvous(daemon.port, &requestPort), SysKernSuccess);
    EXPECT_EQ(requestPort, handedOut);
    auto request = daemon.waitForMessage(std::size(cases));
    EXPECT_EQ(request.fixedSize(), 24u);
    EXPECT_EQ(request.header().id, LDMessageRendezvous);
    EXPECT_EQ(request.header().remotePort, SysPortThreadReplyPort());
    EXPECT_EQ(request.header().bits & 0xFF, SysMsgTypeMoveSendOnce);
    SysPortDestroyReceiveRight(handedOut);
}

TEST(LDDaemonMessages, HasAuthenticatedAccountReadsOnlyAWellFormedAnswer) {
    FakeDaemon daemon;
    auto success = [](std::uint32_t value, std::size_t size = 40) {
        auto bytes = message(SysMsgTypeMoveSendOnce, size, 0, 66101);
        SysPortStore32(bytes, 36, value);
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> reply;
        SysKernReturn expected;
        std::int32_t value;
    };
    Case cases[] = {
        {"signed in", success(1), 0, 1},
        {"not signed in", success(0), 0, 0},
        {"too long", success(1, 44), -300, -1},
        {"error form", errorForm(66101, 9), 9, -1},
        {"reply to another call", errorForm(66102, 9), -301, -1},
    };
    for (const Case& c : cases) {
        daemon.answerWithBytes(c.reply);
        std::int32_t value = -1;
        EXPECT_EQ(LDSendHasAuthenticatedAccount(daemon.port, &value), c.expected) << c.what;
        EXPECT_EQ(value, c.value) << c.what;
    }
}

std::vector<std::uint8_t> textReply(std::int32_t id, const std::string& text, std::uint32_t length,
                                    std::size_t padded) {
    auto bytes = message(SysMsgTypeMoveSendOnce, 44 + padded, 0, id);
    SysPortStore32(bytes, 40, length);
    std::memcpy(bytes.data() + 44, text.data(), std::min(text.size(), padded));
    return bytes;
}

TEST(LDDaemonMessages, TextRepliesAreCheckedAndCutToTheBuffer) {
    FakeDaemon daemon;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> reply;
        SysKernReturn expected;
        std::string text;
    };
    std::string full(1024, 'a');
    Case cases[] = {
        {"a name", textReply(66102, std::string("Ann\0", 4), 4, 4), 0, "Ann"},
        {"an empty name", textReply(66102, std::string("\0", 1), 1, 4), 0, ""},
        {"1024 characters without a zero", textReply(66102, full, 1024, 1024), 0, std::string(1023, 'a')},
        {"length beyond 1024", textReply(66102, full, 1025, 1024), -300, "untouched"},
        {"size not the rounded length", textReply(66102, "Ann", 3, 8), -300, "untouched"},
        {"error form", errorForm(66102, 4), 4, "untouched"},
        {"the daemon went away", message(0, 24, 0, SysMsgSendOnceNotification), -308, "untouched"},
    };
    for (const Case& c : cases) {
        daemon.answerWithBytes(c.reply);
        char text[1024];
        std::strcpy(text, "untouched");
        EXPECT_EQ(LDSendGetAccountName(daemon.port, text), c.expected) << c.what;
        EXPECT_EQ(std::string(text), c.text) << c.what;
    }
    daemon.answerWithBytes(textReply(66103, std::string("G:1\0", 4), 4, 4));
    char text[1024] = {};
    EXPECT_EQ(LDSendGetAuthenticatedPlayerID(daemon.port, text), SysKernSuccess);
    EXPECT_STREQ(text, "G:1");
    EXPECT_EQ(LDSendGetAccountName(daemon.port, text), -301); // a player id where a name was asked
}

TEST(LDDaemonMessages, OneWayMessagesAreLaidOutByteForByte) {
    FakeDaemon daemon;
    SysPortName replyPort;
    ASSERT_EQ(SysPortAllocateReceiveRight(&replyPort), SysKernSuccess);
    SysData header = SysData::fromString("header bytes");
    ASSERT_EQ(LDSendDataRequest(daemon.port, replyPort, 0x1122334455667788ull, header, SysData()), SysKernSuccess);
    auto request = daemon.waitForMessage(0);
    ASSERT_EQ(request.fixedSize(), 88u);
    EXPECT_EQ(request.header().bits, SysMsgBitsComplex); // no reply port in the header
    EXPECT_EQ(request.header().id, LDMessageDataRequest);
    EXPECT_EQ(SysPortLoad32(request.bytes, 24), 3u);
    EXPECT_EQ(SysPortLoad32(request.bytes, 28), replyPort);
    EXPECT_EQ(request.bytes[38], SysMsgTypeMoveSend); // made a send right on the way
    EXPECT_EQ(request.bytes[49], 1);                  // virtual copy
    EXPECT_EQ(request.bytes[51], SysMsgOOLDescriptor);
    EXPECT_EQ(SysPortLoad32(request.bytes, 52), 0u); // empty body: address 0, size 0
    EXPECT_EQ(SysPortLoad32(request.bytes, 56), 0u);
    EXPECT_EQ(0, std::memcmp(request.bytes.data() + 64, SysNDRStandard.bytes, 8));
    EXPECT_EQ(SysPortLoad32(request.bytes, 72), 0x55667788u);
    EXPECT_EQ(SysPortLoad32(request.bytes, 76), 0x11223344u);
    EXPECT_EQ(SysPortLoad32(request.bytes, 80), header.size());
    EXPECT_EQ(SysPortLoad32(request.bytes, 84), 0u);
    auto headerBack = request.outOfLine(SysPortLoad32(request.bytes, 40), SysPortLoad32(request.bytes, 44));
    ASSERT_TRUE(headerBack);
    EXPECT_EQ(SysData(headerBack->data(), headerBack->size()), header);

    SysData bulletin = SysData::fromString("<dict/>");
    ASSERT_EQ(LDSendBulletinResponse(daemon.port, bulletin), SysKernSuccess);
    ASSERT_EQ(LDSendUpdateNotifications(daemon.port), SysKernSuccess);
    ASSERT_EQ(LDSendTerminate(daemon.port), SysKernSuccess);
    auto sent = daemon.waitForMessage(1);
    EXPECT_EQ(sent.fixedSize(), 52u);
    EXPECT_EQ(sent.header().id, LDMessageBulletinResponse);
    EXPECT_EQ(SysPortLoad32(sent.bytes, 48), bulletin.size());
    auto bytes = sent.outOfLine(SysPortLoad32(sent.bytes, 28), SysPortLoad32(sent.bytes, 32));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "<dict/>");
    for (auto [index, id] : {std::pair{2, LDMessageUpdateNotifications}, std::pair{3, LDMessageTerminate}}) {
        auto plain = daemon.waitForMessage(index);
        EXPECT_EQ(plain.fixedSize(), 24u);
        EXPECT_EQ(plain.header().id, id);
        EXPECT_EQ(plain.header().bits, 0u);
    }
    SysPortDestroyReceiveRight(replyPort);
}

TEST(LDDaemonMessages, CallToADeadPortFailsAtOnceAndKeepsTheThreadReplyPort) {
    SysPortName before = SysPortThreadReplyPort();
    std::int32_t value = -1;
    EXPECT_EQ(LDSendHasAuthenticatedAccount(0x7FFFFF00, &value), SysMsgSendInvalidDest);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(SysPortThreadReplyPort(), before);
}

TEST(LDDaemonMessages, AFailedReceiveReplacesTheThreadReplyPort) {
    FakeDaemon daemon;
    daemon.answerWithBytes(message(SysMsgTypeMoveSendOnce, 64, 0, 67100)); // larger than a rendezvous reply may be
    SysPortName before = SysPortThreadReplyPort();
    SysPortName requestPort = SysPortNull;
    EXPECT_EQ(LDSendRendezvous(daemon.port, &requestPort), SysMsgRcvTooLarge);
    EXPECT_EQ(requestPort, SysPortNull);
    EXPECT_NE(SysPortThreadReplyPort(), before);
}

// What the reply server hands on, for the test to look at.
class Recorder : public LDReplyServerHandlers {
public:
    SysKernReturn receiveDataResult(SysPortName port, std::uint64_t context, std::optional<SysData> data) override {
        calls.push_back("data");
        lastContext = context;
        lastData = std::move(data);
        return 0;
    }
    SysKernReturn receiveCancel(SysPortName port, std::uint64_t context) override {
        calls.push_back("cancel");
        lastContext = context;
        return 0;
    }
    SysKernReturn receiveShowNetworkIndicator(SysPortName port, std::uint64_t context, std::int32_t show) override {
        calls.push_back(show ? "begin" : "end");
        return 0;
    }
    std::vector<std::string> calls;
    std::uint64_t lastContext = 0;
    std::optional<SysData> lastData;
};

SysReceivedMessage dataResult(const std::string& data, std::uint32_t lengthField, std::uint32_t count = 1) {
    auto bytes = message(SysMsgBitsComplex | SysMsgTypeMoveSendOnce, 60, 77, LDMessageDataResult);
    SysPortStore32(bytes, 24, count);
    SysPortStore32(bytes, 32, static_cast<std::uint32_t>(data.size()));
    bytes[37] = 1;
    bytes[39] = SysMsgOOLDescriptor;
    SysPortStore32(bytes, 48, 0xAABBCCDD);
    SysPortStore32(bytes, 52, 0x01);
    SysPortStore32(bytes, 56, lengthField);
    bytes.insert(bytes.end(), data.begin(), data.end());
    return {bytes};
}

TEST(LDReplyServer, ChecksEachMessageBeforeItReachesAHandler) {
    auto cancel = [](std::size_t size) {
        auto bytes = message(0, size, 0, LDMessageCancel);
        SysPortStore32(bytes, 32, 42);
        return SysReceivedMessage{bytes};
    };
    auto show = [](std::uint32_t flag) {
        auto bytes = message(0, 44, 0, LDMessageShowNetworkIndicator);
        SysPortStore32(bytes, 40, flag);
        return SysReceivedMessage{bytes};
    };
    struct Case {
        const char* what;
        SysReceivedMessage message;
        bool handled;
        std::int32_t code;
        std::vector<std::string> calls;
    };
    Case cases[] = {
        {"data result of length n", dataResult("archive", 7), true, 0, {"data"}},
        {"empty data result", dataResult("", 0), true, 0, {"data"}},
        {"length field n + 1", dataResult("archive", 8), true, -300, {}},
        {"two descriptors", dataResult("archive", 7, 2), true, -304, {}},
        {"cancel", cancel(40), true, 0, {"cancel"}},
        {"cancel of 44 bytes", cancel(44), true, -304, {}},
        {"show 0 ends", show(0), true, 0, {"end"}},
        {"show 7 begins", show(7), true, 0, {"begin"}},
        {"id outside the subsystem", SysReceivedMessage{message(0, 24, 0, 67003)}, false, -303, {}},
    };
    for (const Case& c : cases) {
        Recorder recorder;
        std::vector<std::uint8_t> answer;
        EXPECT_EQ(LudoraClient_server(c.message, answer, recorder), c.handled) << c.what;
        ASSERT_EQ(answer.size(), 36u);
        EXPECT_EQ(static_cast<std::int32_t>(SysPortLoad32(answer, 32)), c.code) << c.what;
        EXPECT_EQ(SysPortLoad32(answer, 4), 36u);
        EXPECT_EQ(SysPortLoad32(answer, 8), c.message.header().remotePort);
        EXPECT_EQ(SysPortLoad32(answer, 0), c.message.header().bits & 0xFF);
        EXPECT_EQ(static_cast<std::int32_t>(SysPortLoad32(answer, 20)), c.message.header().id + 100);
        EXPECT_EQ(recorder.calls, c.calls) << c.what;
    }
    Recorder recorder;
    std::vector<std::uint8_t> answer;
    ASSERT_TRUE(LudoraClient_server(dataResult("archive", 7), answer, recorder));
    EXPECT_EQ(recorder.lastContext, 0x1AABBCCDDull);
    ASSERT_TRUE(recorder.lastData);
    EXPECT_EQ(recorder.lastData->view(), "archive");
    ASSERT_TRUE(LudoraClient_server(dataResult("", 0), answer, recorder));
    EXPECT_FALSE(recorder.lastData);
    SysMessageHeader header = {0, 24, 0, 0, 0, 66999};
    EXPECT_EQ(LudoraClient_server_routine(header), nullptr);
    header.id = 67002;
    EXPECT_NE(LudoraClient_server_routine(header), nullptr);
}

} // namespace
