#include "core/daemon/LDScriptedDaemon.h"

#include "ludora/core/daemon/LDDaemonLauncher.h"
#include "ludora/core/daemon/LDDaemonMessages.h"
#include "ludora/host/base/SysPropertyList.h"
#include "ludora/host/ports/SysPortWire.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace ludora {

namespace {

std::vector<std::uint8_t> headerOnly(std::uint32_t bits, std::size_t size, SysPortName remote, std::int32_t id) {
    std::vector<std::uint8_t> bytes(size);
    SysPortStore32(bytes, 0, bits);
    SysPortStore32(bytes, 4, static_cast<std::uint32_t>(size));
    SysPortStore32(bytes, 8, remote);
    SysPortStore32(bytes, 20, static_cast<std::uint32_t>(id));
    return bytes;
}

void putContext(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint64_t context) {
    std::memcpy(bytes.data() + at - 8, SysNDRStandard.bytes, sizeof SysNDRStandard);
    SysPortStore32(bytes, at, static_cast<std::uint32_t>(context));
    SysPortStore32(bytes, at + 4, static_cast<std::uint32_t>(context >> 32));
}

std::optional<SysData> outOfLine(const SysReceivedMessage& message, std::size_t descriptor) {
    auto bytes =
        message.outOfLine(SysPortLoad32(message.bytes, descriptor), SysPortLoad32(message.bytes, descriptor + 4));
    if (!bytes)
        return std::nullopt;
    return SysData(bytes->data(), bytes->size());
}

} // namespace

std::string LDScriptedDaemon::Request::key() const {
    auto found = header.find("header-key");
    return found != header.end() && found->second.string() ? *found->second.string() : std::string();
}

LDScriptedDaemon::LDScriptedDaemon(Script script)
    : _script(std::move(script)) {
    _listener = SysPortListener::open(LDDaemonServiceName);
    if (_listener)
        _thread = std::thread([this] { run(); });
}

LDScriptedDaemon::~LDScriptedDaemon() {
    if (_listener)
        _listener->close();
    dropClient();
    if (_thread.joinable())
        _thread.join();
}

void LDScriptedDaemon::setScript(Script script) {
    std::lock_guard guard(_lock);
    _script = std::move(script);
}

LDScriptedDaemon::Script LDScriptedDaemon::script() const {
    std::lock_guard guard(_lock);
    return _script;
}

void LDScriptedDaemon::clearRequests() {
    std::lock_guard guard(_lock);
    _requests.clear();
    _otherMessages.clear();
}

void LDScriptedDaemon::run() {
    while (auto accepted = _listener->accept()) {
        std::shared_ptr<SysPortServerLink> link(std::move(accepted));
        {
            std::lock_guard guard(_lock);
            _link = link;
        }
        if (!link->readHello())
            continue;
        {
            std::lock_guard guard(_lock);
            _livePorts.clear();
        }
        auto isLive = [this](SysPortName port) {
            std::lock_guard guard(_lock);
            return std::find(_livePorts.begin(), _livePorts.end(), port) != _livePorts.end();
        };
        SysPortName requestPort = SysPortNull;
        SysReceivedMessage message;
        while (link->receive(message)) {
            const SysMessageHeader& header = message.header();
            if (header.localPort == SysPortServiceWireName && header.id == LDMessageRendezvous) {
                {
                    std::lock_guard guard(_lock);
                    if (requestPort == SysPortNull || _freshPorts) {
                        requestPort = link->allocateName();
                        _livePorts.push_back(requestPort);
                    }
                }
                auto reply = headerOnly(SysMsgBitsComplex | SysMsgTypeMoveSendOnce, 40, header.remotePort, 67100);
                SysPortStore32(reply, 24, 1);
                SysPortStore32(reply, 28, requestPort);
                reply[38] = SysMsgTypeMakeSend;
                reply[39] = SysMsgPortDescriptor;
                link->send(reply);
            } else if (isLive(header.localPort) && header.id == LDMessageDataRequest && message.fixedSize() == 88) {
                Request request;
                request.replyPort = SysPortLoad32(message.bytes, 28);
                request.requestPort = header.localPort;
                request.context = SysPortLoad32(message.bytes, 72) | std::uint64_t(SysPortLoad32(message.bytes, 76))
                                                                         << 32;
                auto headerBytes = outOfLine(message, 40);
                if (headerBytes && !headerBytes->empty())
                    if (auto value = SysPropertyList::valueFromData(*headerBytes, SysPropertyList::Format::Binary))
                        if (value->dictionary())
                            request.header = *value->dictionary();
                request.body = outOfLine(message, 52).value_or(SysData());
                {
                    std::lock_guard guard(_lock);
                    _requests.push_back(request);
                }
                _arrived.notify_all();
                if (Script current = script())
                    current(*this, request);
            } else if (header.localPort == SysPortServiceWireName || isLive(header.localPort)) {
                {
                    std::lock_guard guard(_lock);
                    _otherMessages.push_back(
                        {header.id, header.id == LDMessageBulletinResponse ? outOfLine(message, 28) : std::nullopt});
                }
                _arrived.notify_all();
            }
        }
    }
}

void LDScriptedDaemon::send(const std::vector<std::uint8_t>& fixed, const std::vector<SysData>& outOfLine) {
    std::shared_ptr<SysPortServerLink> link;
    {
        std::lock_guard guard(_lock);
        link = _link;
    }
    if (link)
        link->send(fixed, outOfLine);
}

void LDScriptedDaemon::answer(const Request& request, const Ref<LDResponse>& response) {
    answerBytes(request, SysKeyedArchiver::archivedData(response).value_or(SysData()), request.context);
}

void LDScriptedDaemon::answerBytes(const Request& request, const SysData& bytes, std::uint64_t context) {
    auto fixed = headerOnly(SysMsgBitsComplex | SysMsgTypeMoveSend, 60, request.replyPort, LDMessageDataResult);
    SysPortStore32(fixed, 24, 1);
    SysPortStore32(fixed, 32, static_cast<std::uint32_t>(bytes.size()));
    fixed[37] = 1;
    fixed[39] = SysMsgOOLDescriptor;
    putContext(fixed, 48, context);
    SysPortStore32(fixed, 56, static_cast<std::uint32_t>(bytes.size()));
    send(fixed, {bytes});
}

void LDScriptedDaemon::cancel(const Request& request) {
    auto fixed = headerOnly(SysMsgTypeMoveSend, 40, request.replyPort, LDMessageCancel);
    putContext(fixed, 32, request.context);
    send(fixed);
}

void LDScriptedDaemon::showNetworkIndicator(const Request& request, std::int32_t show) {
    auto fixed = headerOnly(SysMsgTypeMoveSend, 44, request.replyPort, LDMessageShowNetworkIndicator);
    putContext(fixed, 32, request.context);
    SysPortStore32(fixed, 40, static_cast<std::uint32_t>(show));
    send(fixed);
}

void LDScriptedDaemon::dropClient() {
    std::shared_ptr<SysPortServerLink> link;
    {
        std::lock_guard guard(_lock);
        link = std::move(_link);
    }
    if (link)
        link->shutdown();
}

void LDScriptedDaemon::setNewRequestPortEachRendezvous(bool fresh) {
    std::lock_guard guard(_lock);
    _freshPorts = fresh;
}

void LDScriptedDaemon::killRequestPort(SysPortName requestPort) {
    std::shared_ptr<SysPortServerLink> link;
    {
        std::lock_guard guard(_lock);
        link = _link;
        std::erase(_livePorts, requestPort);
    }
    if (link)
        link->portDied(requestPort);
}

std::vector<LDScriptedDaemon::Request> LDScriptedDaemon::requests() const {
    std::lock_guard guard(_lock);
    return _requests;
}

bool LDScriptedDaemon::waitForRequests(std::size_t count) {
    std::unique_lock guard(_lock);
    return _arrived.wait_for(guard, std::chrono::seconds(5), [&] { return _requests.size() >= count; });
}

std::vector<LDScriptedDaemon::Message> LDScriptedDaemon::otherMessages() const {
    std::lock_guard guard(_lock);
    return _otherMessages;
}

bool LDScriptedDaemon::waitForMessages(std::int32_t id, std::size_t count) {
    std::unique_lock guard(_lock);
    return _arrived.wait_for(guard, std::chrono::seconds(5), [&] {
        return std::size_t(std::count_if(_otherMessages.begin(), _otherMessages.end(),
                                         [&](const Message& m) { return m.id == id; })) >= count;
    });
}

} // namespace ludora
