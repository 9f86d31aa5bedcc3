// Reads outside bytes as what a client sends to the daemon: its hello, then
// its frames, the way the daemon's side of a connection takes them.
#include "ludora/host/ports/SysPortServerLink.h"
#include "ludora/host/ports/SysPortWire.h"

#include <cstdlib>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace ludora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        std::abort();
    std::thread writer([&] {
        std::size_t sent = 0;
        while (sent < size) {
            ssize_t wrote = ::send(ends[1], bytes + sent, size - sent, MSG_NOSIGNAL);
            if (wrote <= 0)
                break;
            sent += static_cast<std::size_t>(wrote);
        }
        ::close(ends[1]);
    });
    {
        SysPortServerLink link(ends[0], ::getpid());
        if (link.readHello()) {
            if (link.identity().bundleIdentifier.size() > 4096 || link.identity().bundleVersion.size() > 4096)
                std::abort();
            SysReceivedMessage message;
            while (link.receive(message)) {
                // A message that got through lies within itself: every out-of-line range can be read.
                if (message.bytes.size() < sizeof(SysMessageHeader) || message.fixedSize() > message.bytes.size())
                    std::abort();
                std::vector<SysPortDescriptorRef> descriptors;
                if (message.header().bits & SysMsgBitsComplex) {
                    std::uint32_t count = SysPortLoad32(message.bytes, 24);
                    for (std::uint32_t i = 0; i < count; ++i) {
                        std::size_t at = 28 + 12 * i;
                        if (at + 12 > message.fixedSize())
                            std::abort();
                        if (message.bytes[at + 11] == SysMsgOOLDescriptor &&
                            !message.outOfLine(SysPortLoad32(message.bytes, at), SysPortLoad32(message.bytes, at + 4)))
                            std::abort();
                    }
                }
            }
        }
    }
    writer.join();
    return 0;
}
