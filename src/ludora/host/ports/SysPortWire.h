#pragma once

// The framing of messages on a port connection, shared by the library's side
// and the daemon's side. See docs/ports.md for the bytes.

#include "ludora/host/ports/SysPort.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace ludora {

/// What one frame carries.
enum class SysPortFrameKind : std::uint8_t {
    Hello = 1,    // client to daemon, first and once: protocol version, process id, identity
    Message = 2,  // a message: its fixed part, then its out-of-line bytes
    PortDied = 3, // the sender gave up the receive right of a name it handed out
};

inline constexpr std::uint32_t SysPortWireVersion = 1;
/// The service port's name on the wire; the daemon names its other ports from 2 up.
inline constexpr SysPortName SysPortServiceWireName = 1;
/// The most out-of-line bytes one message may carry, and the largest fixed part.
inline constexpr std::size_t SysPortLargestOutOfLine = 256u << 20;
inline constexpr std::size_t SysPortLargestFixedPart = 64u << 10;

struct SysPortFrame {
    SysPortFrameKind kind = SysPortFrameKind::Message;
    std::vector<std::uint8_t> body;
};

struct SysPortHello {
    std::uint32_t version = SysPortWireVersion;
    std::uint32_t processID = 0;
    SysPortClientIdentity identity;
};

/// Writes one frame whole, without SIGPIPE. Answers false when the peer is gone.
bool SysPortWriteFrame(int socket, SysPortFrameKind kind, std::span<const std::span<const std::uint8_t>> parts);
/// Reads one frame, waiting for it. Answers false at the end of the stream and for
/// bytes that break the framing (too large, unknown kind); the stream is then useless.
bool SysPortReadFrame(int socket, SysPortFrame& frame);

std::vector<std::uint8_t> SysPortEncodeHello(const SysPortHello& hello);
bool SysPortDecodeHello(std::span<const std::uint8_t> body, SysPortHello& hello);

/// Where the descriptors of a message's fixed part lie.
struct SysPortDescriptorRef {
    std::size_t offset; // of the descriptor in the fixed part
    std::uint8_t type;  // SysMsgPortDescriptor or SysMsgOOLDescriptor
};

/// Checks the shape of a message as it came off the wire: the fixed part fits,
/// its descriptors lie within it and are of known types, and every out-of-line
/// descriptor names bytes within the message. Fills `descriptors` on success.
bool SysPortCheckMessage(std::span<const std::uint8_t> bytes, std::vector<SysPortDescriptorRef>& descriptors);

/// The descriptors of a fixed part about to be sent; false when they do not fit in it.
bool SysPortOutgoingDescriptors(std::span<const std::uint8_t> fixed, std::vector<SysPortDescriptorRef>& descriptors);
/// Fills the addresses of the out-of-line descriptors (offsets behind the fixed
/// part, in order) and checks that each names the size of its bytes and that
/// there is one descriptor for each piece of bytes. SysMsgSendInvalidData when not.
SysKernReturn SysPortPlaceOutOfLine(std::span<std::uint8_t> fixed, const std::vector<SysPortDescriptorRef>& descriptors,
                                    std::span<const SysData> outOfLine);

/// The type of right a receiver holds for a right sent with `disposition`.
std::uint8_t SysPortReceivedType(std::uint8_t disposition);
/// Turns a message from the form it is sent in (remote: the destination, local:
/// the reply port) into the form it is received in (remote: the reply port,
/// local: the port it arrived on), with the sender's names for ports turned
/// into the receiver's by `mapName`.
void SysPortToReceivedForm(std::span<std::uint8_t> bytes, const std::vector<SysPortDescriptorRef>& descriptors,
                           const std::function<SysPortName(SysPortName)>& mapName);

/// Reads and writes a 32-bit little-endian word at an offset.
std::uint32_t SysPortLoad32(std::span<const std::uint8_t> bytes, std::size_t offset);
void SysPortStore32(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value);

} // namespace ludora
