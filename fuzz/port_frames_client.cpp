// Reads outside bytes as the frames that a daemon sends to this process, the
// way a connection's reader does: messages go to their receive rights, a
// frame that breaks the protocol ends the connection, and nothing else happens.
#include "ludora/host/ports/SysPortInternal.h"
#include "ludora/host/ports/SysPortTable.h"

#include <cstdlib>
#include <memory>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace ludora;

namespace {

// Two receive rights made before any input, so that inputs can name them (0x100 and 0x101).
const std::vector<SysPortName>& receiveRights() {
    static auto* names = [] {
        auto* made = new std::vector<SysPortName>(2);
        for (SysPortName& name : *made)
            SysPortAllocateReceiveRight(&name);
        return made;
    }();
    return *names;
}

// The table keeps the dead names of a broken link for good; the fuzzer makes a
// link per input, so it clears them to keep its memory flat.
void forget(const std::shared_ptr<SysPortLink>& link) {
    SysPortTable& table = SysPortTable::shared();
    std::lock_guard guard(table.lock);
    for (auto right = table.sendRights.begin(); right != table.sendRights.end();)
        right = right->second.link == link ? table.sendRights.erase(right) : std::next(right);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const auto& rights = receiveRights();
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
    SysPortTable& table = SysPortTable::shared();
    auto link = std::make_shared<SysPortLink>();
    link->socket = ends[0];
    link->service = "fuzz";
    SysPortFrame frame;
    while (SysPortReadFrame(link->socket, frame) && table.takeFrame(link, frame)) {
    }
    writer.join();
    table.breakLink(link);
    for (SysPortName name : rights) {
        SysReceivedMessage message;
        while (SysPortTryReceive(name, message)) {
            // What arrives has the shape that a receiver relies on.
            std::vector<SysPortDescriptorRef> descriptors;
            if (message.bytes.size() < sizeof(SysMessageHeader) || message.header().localPort != name ||
                message.fixedSize() > message.bytes.size())
                std::abort();
        }
    }
    forget(link);
    return 0;
}
