/*
 * Turns dictionaries into length-prefixed frames on a stream socket and back. Both directions loop
 * over partial transfers and give up at the first error, end of stream or time-out. After a
 * failure the stream may stand in the middle of a frame, so the connection cannot be used further.
 */
#include "ludora/host/ports/SysNoticeWire.h"

#include "ludora/host/base/SysPropertyList.h"

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace ludora {

namespace {

bool readAll(int socket, std::uint8_t* into, std::size_t size) {
    while (size > 0) {
        ssize_t got = ::recv(socket, into, size, 0);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the peer closed; a receive time-out set on the socket also ends here.
        if (got <= 0)
            return false;
        into += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool writeAll(int socket, const std::uint8_t* from, std::size_t size) {
    while (size > 0) {
        ssize_t sent = ::send(socket, from, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        from += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

} // namespace

bool SysNoticeWriteFrame(int socket, const SysDictionary& body) {
    auto bytes = SysPropertyList::dataFromValue(SysValue(body), SysPropertyList::Format::Binary);
    if (!bytes || bytes->size() > SysNoticeLargestFrame)
        return false;
    std::vector<std::uint8_t> frame(4 + bytes->size());
    auto length = static_cast<std::uint32_t>(bytes->size());
    // Lowest byte first: a length of 300 (0x12C) goes out as 2C 01 00 00. The prefix counts the
    // body without its own four bytes.
    for (int i = 0; i < 4; ++i)
        frame[i] = static_cast<std::uint8_t>(length >> (8 * i));
    std::copy(bytes->bytes.begin(), bytes->bytes.end(), frame.begin() + 4);
    return writeAll(socket, frame.data(), frame.size());
}

std::optional<SysDictionary> SysNoticeReadFrame(int socket) {
    std::uint8_t head[4];
    if (!readAll(socket, head, sizeof head))
        return std::nullopt;
    std::uint32_t length = std::uint32_t(head[0]) | std::uint32_t(head[1]) << 8 | std::uint32_t(head[2]) << 16 |
                           std::uint32_t(head[3]) << 24;
    // Checked before the buffer is made, so a prefix cannot ask for more memory than the largest
    // frame.
    if (length == 0 || length > SysNoticeLargestFrame)
        return std::nullopt;
    SysData bytes{std::vector<std::uint8_t>(length)};
    if (!readAll(socket, bytes.bytes.data(), length))
        return std::nullopt;
    auto value = SysPropertyList::valueFromData(bytes, SysPropertyList::Format::Binary);
    if (!value || !value->dictionary())
        return std::nullopt;
    return *value->dictionary();
}

} // namespace ludora
