#pragma once

// Message ports between this process and its device's daemon.
//
// A port is a queue of messages named by a number. A process holds receive
// rights (it takes the messages) and send rights (it may send) by name. All
// ports of a process live on one connection to the daemon's service; names
// are local to that connection, and the names of a connection that broke
// never come back to life. A message is a fixed part, laid out byte for byte
// as its protocol says, followed by its out-of-line bytes; an out-of-line
// descriptor's address is the offset of its bytes behind the fixed part.

#include "ludora/host/base/SysQueue.h"
#include "ludora/host/base/SysValue.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ludora {

using SysPortName = std::uint32_t;
using SysKernReturn = std::int32_t;

inline constexpr SysPortName SysPortNull = 0;
inline constexpr SysPortName SysPortDead = 0xFFFFFFFFu;

inline constexpr SysKernReturn SysKernSuccess = 0;
inline constexpr SysKernReturn SysKernInvalidName = 15;
inline constexpr SysKernReturn SysKernResourceShortage = 6;
inline constexpr SysKernReturn SysMsgSendInvalidData = 0x10000002;
inline constexpr SysKernReturn SysMsgSendInvalidDest = 0x10000003;
inline constexpr SysKernReturn SysMsgSendInvalidHeader = 0x10000010;
inline constexpr SysKernReturn SysMsgRcvTooLarge = 0x10004004;
inline constexpr SysKernReturn SysMsgRcvPortDied = 0x10004009;
inline constexpr SysKernReturn SysMsgRcvInvalidName = 0x10004002;
inline constexpr SysKernReturn SysBootstrapNotPrivileged = 1100; // the socket folder is another user's or too open
inline constexpr SysKernReturn SysBootstrapNameTooLong = 1101;   // the socket path does not fit a socket address
inline constexpr SysKernReturn SysBootstrapUnknownService = 1102;
inline constexpr SysKernReturn SysBootstrapServiceActive = 1103; // another daemon serves the name already
inline constexpr SysKernReturn SysBootstrapStartFailed = 1104;   // the daemon could not be started
inline constexpr SysKernReturn SysBootstrapStartTimedOut = 1105; // the daemon did not answer in time

// Header bits and dispositions.
inline constexpr std::uint32_t SysMsgBitsComplex = 0x80000000u;
inline constexpr std::uint8_t SysMsgTypeMoveSend = 17;
/// On receipt: the reply port is a send-once right (it was made with SysMsgTypeMakeSendOnce).
inline constexpr std::uint8_t SysMsgTypeMoveSendOnce = 18;
inline constexpr std::uint8_t SysMsgTypeCopySend = 19;
inline constexpr std::uint8_t SysMsgTypeMakeSend = 20;
inline constexpr std::uint8_t SysMsgTypeMakeSendOnce = 21;
inline constexpr std::uint8_t SysMsgPortDescriptor = 0;
inline constexpr std::uint8_t SysMsgOOLDescriptor = 1;
/// The id of the notice that a send-once right died before it was used.
inline constexpr std::int32_t SysMsgSendOnceNotification = 71;

#pragma pack(push, 4)
struct SysMessageHeader {
    std::uint32_t bits;
    std::uint32_t size;
    SysPortName remotePort;
    SysPortName localPort;
    std::uint32_t reserved;
    std::int32_t id;
};
struct SysPortDescriptor {
    SysPortName name;
    std::uint32_t pad1;
    std::uint16_t pad2;
    std::uint8_t disposition;
    std::uint8_t type;
};
struct SysOOLDescriptor {
    std::uint32_t address;
    std::uint32_t size;
    std::uint8_t deallocate;
    std::uint8_t copy;
    std::uint8_t pad1;
    std::uint8_t type;
};
/// The generator's record that marks little-endian integers, ASCII and IEEE floats.
struct SysNDRRecord {
    std::uint8_t bytes[8];
};
#pragma pack(pop)
static_assert(sizeof(SysMessageHeader) == 24 && sizeof(SysPortDescriptor) == 12 && sizeof(SysOOLDescriptor) == 12);

inline constexpr SysNDRRecord SysNDRStandard = {{0, 0, 0, 0, 1, 0, 0, 0}};

/// A message as it arrived: the fixed part (header.size bytes) and then its out-of-line bytes.
/// Its header's remote port is the reply port (type SysMsgTypeMoveSendOnce or
/// SysMsgTypeMoveSend in the low byte of the bits), its local port the port it arrived on.
struct SysReceivedMessage {
    std::vector<std::uint8_t> bytes;

    const SysMessageHeader& header() const { return *reinterpret_cast<const SysMessageHeader*>(bytes.data()); }
    std::size_t fixedSize() const { return header().size; }
    /// The bytes that an out-of-line descriptor names, or nothing when they lie outside the message.
    std::optional<std::span<const std::uint8_t>> outOfLine(std::uint32_t address, std::uint32_t size) const;
};

/// Makes a new receive right.
SysKernReturn SysPortAllocateReceiveRight(SysPortName* name);
/// Gives up a receive right and its name; messages still on their way to it are dropped.
SysKernReturn SysPortDestroyReceiveRight(SysPortName name);
/// Gives up a send right.
SysKernReturn SysPortDeallocate(SysPortName name);

/// Sends one message and does not wait. `fixed` is the fixed part, whose header
/// says its size; `outOfLine` are the bytes of its out-of-line descriptors in
/// order (their address fields are filled in here). Fails at once, never with
/// SIGPIPE, when the destination is dead.
SysKernReturn SysPortSend(std::span<const std::uint8_t> fixed, std::span<const SysData> outOfLine = {});

/// Sends a message whose header names `replyPort` as local port and waits,
/// without time-out, for one message on that port no larger than `limit`.
/// When the daemon goes away before answering, the answer is the send-once
/// notice (id SysMsgSendOnceNotification).
SysKernReturn SysPortSendReceive(std::span<const std::uint8_t> fixed, std::span<const SysData> outOfLine,
                                 SysPortName replyPort, std::size_t limit, SysReceivedMessage& reply);

/// The calling thread's own reply port for synchronous calls, made on first use.
SysPortName SysPortThreadReplyPort();
/// Destroys the calling thread's reply port; the next call makes a new one.
void SysPortResetThreadReplyPort();

/// Watches a port on a queue: the messages that arrive on a receive right, or the
/// death of a send right. Handlers run on the queue, one at a time; after `cancel`
/// no event handler starts, and the cancel handler runs once.
class SysPortSource : public SysObject {
public:
    using MessageHandler = std::function<void(SysReceivedMessage&)>;
    using Handler = std::function<void()>;

    static Ref<SysPortSource> receive(SysPortName receiveRight, Ref<SysQueue> queue, MessageHandler onMessage);
    static Ref<SysPortSource> deadName(SysPortName sendRight, Ref<SysQueue> queue, Handler onDeath);

    virtual void setCancelHandler(Handler handler) = 0;
    virtual void resume() = 0;
    virtual void cancel() = 0;
    virtual bool isCancelled() const = 0;
};

/// What the daemon learns of a client beneath the messages, when it connects.
struct SysPortClientIdentity {
    std::string bundleIdentifier;
    std::string bundleVersion;
    /// The bundle's resource folder, where the daemon may find what the game declares of itself; may be empty.
    std::string resourceFolder;
};
/// Sets what this process tells the daemon about itself; takes effect on the next connection.
/// Until it is set, the main bundle's identifier and version go.
void SysPortSetClientIdentity(SysPortClientIdentity identity);
/// What this process tells the daemon about itself now.
SysPortClientIdentity SysPortCurrentClientIdentity();

/// How to start the daemon that serves `serviceName` when none runs: the program
/// and its arguments. It is started detached, with stdin and stdout on /dev/null,
/// and waited for until it listens (LUDORA_DAEMON_START_TIMEOUT seconds, default 10).
void SysBootstrapRegisterLauncher(std::string serviceName, std::vector<std::string> arguments);
/// Finds the service port of `serviceName`, starting its daemon when none runs.
/// Two processes that do so at once get one daemon.
SysKernReturn SysBootstrapLookUp(std::string_view serviceName, SysPortName* port);

} // namespace ludora
