/*
 * Keeps one WebSocket to the service open on a thread of its own and hands each notice on. The
 * thread loops through reading the account, listening until the connection ends, and pausing
 * before the next try. Notices go first to the waiting match searches, then to the invitation
 * handler, and otherwise to the device's processes. The lock guards the stop flag, the generation
 * number and the pointer to the current connection, through which other threads steer the loop.
 */
#include "ArenadPush.h"

#include "ArenadConnection.h"
#include "ArenadDevice.h"
#include "ArenadInvitations.h"
#include "ArenadMatchmaking.h"
#include "ArenadValues.h"

#include "ludora/host/base/SysLog.h"
#include "ludora/host/base/SysPropertyList.h"

#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <algorithm>

namespace ludora::arenad {

namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;

namespace {

constexpr auto FirstDelay = std::chrono::seconds(1);
constexpr auto LongestDelay = std::chrono::seconds(30);
constexpr std::size_t LargestNotice = 1u << 20;

} // namespace

ArenadPush::ArenadPush(ArenadDevice& device)
    : _device(device) {
    // Started in the body, when every other member is initialised, because run uses the lock and
    // the flags at once.
    _thread = std::thread([this] { run(); });
}

// Under the lock, either listen has not yet published its connection and will see _stopping, or
// _current is set and gets interrupted. The join comes after the lock is released, since the
// thread needs that lock to finish.
ArenadPush::~ArenadPush() {
    {
        std::lock_guard guard(_lock);
        _stopping = true;
        if (_current)
            _current->interrupt();
        _changed.notify_all();
    }
    _thread.join();
}

// The raised number ends a pause or the wait for an account, and the interrupt ends a connection
// that is already in _current.
void ArenadPush::restart() {
    std::lock_guard guard(_lock);
    ++_generation;
    if (_current)
        _current->interrupt();
    _changed.notify_all();
}

void ArenadPush::deliver(ArenadDevice& device, const SysDictionary& notice) {
    SysValue all(notice);
    const SysValue* name = all["name"];
    if (!name || !name->string() || name->string()->empty())
        return;
    // A missing or malformed "userInfo" becomes an empty dictionary, so a notice that has only a
    // name is still handled.
    const SysValue* info = all["userInfo"];
    SysDictionary userInfo = info && info->dictionary() ? *info->dictionary() : SysDictionary();
    // The service's word that a search of this device matched is for arenad alone.
    if (*name->string() == "x-ld-match-ready") {
        ArenadMatchWaits::shared().wake(ArenadText(userInfo, "rid"));
        return;
    }
    if (ArenadHandleInvitationNotice(device, *name->string(), userInfo))
        return;
    SysDistributedNotificationServer::Audience audience;
    if (const SysValue* bundle = ArenadMember(userInfo, "x-ld-bundle-id")) {
        if (!bundle->string())
            return; // a notice for a game that names none reaches nobody rather than everybody
        audience.bundleIdentifier = *bundle->string();
    }
    device.post(*name->string(), userInfo, audience);
}

void ArenadPush::receive(ArenadDevice& device, std::string_view bytes) {
    auto value = SysPropertyList::valueFromData(SysData(bytes.data(), bytes.size()), SysPropertyList::Format::Binary);
    if (value && value->dictionary())
        deliver(device, *value->dictionary());
}

bool ArenadPush::pause(std::chrono::milliseconds delay, std::uint64_t generation) {
    std::unique_lock guard(_lock);
    // Testing the generation in the condition lets a change made before this call end the pause at
    // once. A stop ends it too but may answer false; run then sees _stopping at the top of its
    // loop.
    _changed.wait_for(guard, delay, [&] { return _stopping || _generation != generation; });
    return _generation != generation;
}

void ArenadPush::run() {
    std::chrono::milliseconds delay = FirstDelay;
    for (;;) {
        std::uint64_t generation;
        {
            std::lock_guard guard(_lock);
            if (_stopping)
                return;
            // Read before the account: if an account arrives and restart is called between the two
            // steps, the number no longer matches and the wait below returns at once.
            generation = _generation;
        }
        auto held = _device.account().held();
        if (!held) {
            std::unique_lock guard(_lock);
            _changed.wait(guard, [&] { return _stopping || _generation != generation; });
            delay = FirstDelay;
            continue;
        }
        if (listen(held->token))
            delay = FirstDelay;
        // After failed tries the pauses are 1, 2, 4, 8, 16 and then 30 seconds, as 32 is capped.
        // An established connection or a changed account starts the row again.
        if (pause(delay, generation))
            delay = FirstDelay;
        else
            delay = std::min<std::chrono::milliseconds>(delay * 2, LongestDelay);
    }
}

bool ArenadPush::listen(const std::string& token) {
    std::string failure;
    bool unreachable = true;
    // The push never starts the service: a request does that, and the push follows. The connection can be
    // interrupted while it is being made.
    auto connection = ArenadConnection::prepare(_device.link().address(), &failure);
    if (!connection)
        return false;
    {
        std::lock_guard guard(_lock);
        if (_stopping)
            return false;
        _current = connection.get();
    }
    // Declared after connection and so destroyed before it: _current is cleared under the lock
    // while the connection still exists, and no other thread can interrupt a freed one.
    struct Forget {
        ArenadPush& push;
        ~Forget() {
            std::lock_guard guard(push._lock);
            push._current = nullptr;
        }
    } forget{*this};
    if (!connection->establish(&failure, &unreachable))
        return false;
    // Every operation runs on the connection's own context, so that the time limits hold: a service that went
    // away without a word is noticed by the missing pongs rather than waited on for ever.
    websocket::stream<ArenadConnection::Stream&> socket(connection->stream());
    // The token is sent only with the upgrade request, so a new account needs a new connection.
    socket.set_option(websocket::stream_base::decorator([&](websocket::request_type& request) {
        request.set(beast::http::field::authorization, "Bearer " + token);
        request.set("X-Ludora-Device", _device.deviceIdentifier());
    }));
    socket.read_message_max(LargestNotice);
    connection->expiresAfter(ArenadConnectTimeout());
    const ArenadServiceAddress& address = _device.link().address();
    std::string host = address.host + ":" + address.port;
    beast::error_code error =
        connection->await([&](auto handler) { socket.async_handshake(host, "/v1/push", std::move(handler)); });
    if (error) {
        SysLog::write("arenad: no push connection: " + error.message());
        return false;
    }
    // The limit set for the handshake would otherwise end a healthy connection later. From here
    // the WebSocket stream's own timeouts apply.
    beast::get_lowest_layer(connection->stream()).expires_never();
    auto timeouts = websocket::stream_base::timeout::suggested(beast::role_type::client);
    timeouts.idle_timeout = std::chrono::seconds(60);
    timeouts.keep_alive_pings = true;
    socket.set_option(timeouts);
    for (;;) {
        // A fresh buffer for each message, so that receive gets exactly one notice's bytes.
        beast::flat_buffer buffer;
        error = connection->await([&](auto handler) { socket.async_read(buffer, std::move(handler)); });
        // Errors after the handshake, an interrupt or an oversized message included, still count
        // as an established connection, so run begins again with the shortest delay.
        if (error)
            return true;
        receive(_device, beast::buffers_to_string(buffer.data()));
    }
}

} // namespace ludora::arenad
