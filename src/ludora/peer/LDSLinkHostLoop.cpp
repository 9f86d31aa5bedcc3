/*
 * Runs the opening exchange, ENet tunnelling, relay bindings and address probe for a host's links.
 * Timed senders emit sealed hellos, and a proved hello gives a link its cipher and address, after
 * which the end with the lower key starts ENet. Outgoing ENet datagrams land in a link's private
 * socket, where drainInner seals them for the wire; incoming ones go through onDatagram, which
 * opens them and swaps in the private address. Events collect in `pending` and callbacks in
 * `posted` rather than being called from here. pollTimeout must use the same due conditions as the
 * senders, or the thread oversleeps or spins.
 */
#include "ludora/peer/LDSLinkHostLoop.h"
#include "ludora/peer/LDSConnectivitySettings.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace ludora {

namespace {

// Also paces the relay binds that are still unanswered and the repeated probe questions.
constexpr auto kHelloInterval = std::chrono::milliseconds(200);
// A half-made link whose ENet side does not come up in this time starts its handshake again.
constexpr auto kHandshakeStall = std::chrono::seconds(4);
// A new ephemeral key from a peer that keyed a moment ago is a replay, not a restart.
constexpr auto kRekeyGuard = std::chrono::seconds(3);
// Ended links count towards this until sweepEnded removes them.
constexpr std::size_t kMaximumLinks = 64;
constexpr auto kEndedGrace = std::chrono::seconds(2);
// How long a datagram of ENet may take to reach a private socket before it counts as lost.
constexpr auto kMissingDatagramPatience = std::chrono::milliseconds(100);
// Relay control datagrams: this end binds itself at its endpoint, the relay answers with the address it saw.
constexpr std::uint8_t kRelayControl = 'R';
constexpr std::uint8_t kRelayBind = 'B';
constexpr std::uint8_t kRelayBound = 'b';
// The address probe: asked 'P' 'Q' | nonce, answered 'P' 'A' | nonce | IPv4 | port | type.
constexpr std::uint8_t kProbeByte = 'P';
// 25 bytes in all; onProbeAnswer ignores an answer of another length.
constexpr std::size_t kProbeAnswerBytes = 2 + 16 + 4 + 2 + 1;
// A bound end binds again this often, which keeps the relay's allocation and any address translation alive.
constexpr auto kRebindInterval = std::chrono::seconds(4);

// Both ends compare the same two keys and get opposite answers, so exactly one of them starts the
// ENet connection and the other waits for it.
bool isLow(const LDSPublicKey& self, const LDSPublicKey& peer) {
    return std::memcmp(self.data(), peer.data(), self.size()) < 0;
}

} // namespace

// Registers a new link under its key and its private address. The key must not have a link yet:
// replacing the entry would destroy the old Link while the other indexes still point to it.
// Answers null when the table is full or no private socket can be had.
LDSLinkHost::Link* LDSLinkHost::Loop::makeLink(LDSLinkHost& host, const LDSPublicKey& key) {
    if (links.size() >= kMaximumLinks)
        return nullptr;
    auto link = std::make_unique<Link>();
    link->key = key;
    link->ephemeral = LDSKeyPair::generate();
    // Each link gets a loopback address of its own, so that ENet keeps the links' datagrams apart.
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return nullptr;
    // ENet can write a burst of datagrams before drainInner next reads, so the socket asks for a 1
    // MiB buffer.
    int size = 1 << 20;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    for (int tries = 0; tries < 256; ++tries) {
        std::uint32_t index = (++nextInnerHost % 65000) + 1;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl((127u << 24) | (2u << 16) | index);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            // The bind left the port at 0, so the kernel chose one; it has to be read back for
            // ENet to send there.
            socklen_t length = sizeof address;
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
            link->innerFD = fd;
            // ENetAddress keeps the host in network order but the port in host order, so only the
            // port is converted.
            link->innerAddress.host = address.sin_addr.s_addr;
            link->innerAddress.port = ntohs(address.sin_port);
            break;
        }
    }
    // None of the 256 tries could bind. The link does not own the descriptor yet, so it is closed
    // here.
    if (link->innerFD < 0) {
        ::close(fd);
        return nullptr;
    }
    // Taken before the move. The Link stays where it is on the heap, so the raw pointers in the
    // indexes hold until removeLink.
    Link* raw = link.get();
    byInnerHost[raw->innerAddress.host] = raw;
    links[key] = std::move(link);
    return raw;
}

// Takes the link out of both indexes before erasing it from `links`, which destroys it; the
// pointer is dead afterwards.
void LDSLinkHost::Loop::removeLink(Link* link) {
    // A link that lost its address to another in setAddress has this flag cleared, so it does not
    // erase the new owner's entry.
    if (link->haveAddress)
        byAddress.erase(link->address.key());
    byInnerHost.erase(link->innerAddress.host);
    if (link->peer)
        link->peer->data = nullptr;
    if (link->innerFD >= 0)
        ::close(link->innerFD);
    links.erase(link->key);
}

// Marks the link as over without freeing it. Its cipher, address and private socket stay, so
// drainInner can still send ENet's last datagrams, while `closing` makes onHello refuse hellos
// from its key. sweepEnded removes it once the grace of two seconds has passed.
void LDSLinkHost::Loop::endLink(Link* link) {
    link->up = false;
    link->closing = true;
    link->ended = true;
    if (link->peer)
        link->peer->data = nullptr;
    link->peer = nullptr;
    link->removeAt = SysClock::now() + kEndedGrace;
}

void LDSLinkHost::Loop::sweepEnded(SysClock::TimePoint now) {
    // Collected first, because removeLink erases from the map that this loop is walking.
    std::vector<Link*> done;
    for (auto& [key, link] : links)
        if (link->ended && now >= link->removeAt)
            done.push_back(link.get());
    for (Link* link : done)
        removeLink(link);
}

// Keeps `byAddress` and the links' `haveAddress` flags in step: an address leads to one link, and
// a link has at most one entry.
void LDSLinkHost::Loop::setAddress(Link* link, const LDSAddress& address) {
    if (link->haveAddress && link->address == address)
        return;
    if (link->haveAddress)
        byAddress.erase(link->address.key());
    // Another link that claimed this address loses it: only one peer sends from one address.
    if (auto other = byAddress.find(address.key()); other != byAddress.end() && other->second != link)
        other->second->haveAddress = false;
    link->address = address;
    link->haveAddress = true;
    byAddress[address.key()] = link;
}

// Drops the session keys and makes a new ephemeral key, so the next hello starts over. The address
// is kept, and the hello is due at once. After a stall of four seconds, a peer that keyed at about
// the same time is past its three-second rekey guard and will take the new key.
void LDSLinkHost::Loop::resetHandshake(Link* link) {
    link->keyed = false;
    link->ephemeral = LDSKeyPair::generate();
    link->cipher = LDSLinkCipher();
    link->nextHello = SysClock::now();
}

// Sends one sealed hello. The proof covers the token, both long-term keys and the ephemeral key,
// so it fits only this sender, this exchange and this receiver. The result of sendto is ignored,
// as a lost hello is made good by the next round.
void LDSLinkHost::Loop::sendHello(LDSLinkHost& host, Link* link, const LDSAddress& to, bool reply) {
    LDSHello hello;
    hello.flags = reply ? LDSHello::kFlagReply : 0;
    hello.senderKey = host._keys.publicKey;
    hello.ephemeralKey = link->ephemeral.publicKey;
    hello.participantID = selfParticipantID;
    hello.displayName = selfDisplayName;
    hello.proof = LDSHello::proofFor(link->expectation.token, hello.senderKey, hello.ephemeralKey, link->key);
    std::vector<std::uint8_t> datagram = hello.seal(host._keys, link->key);
    sockaddr_in address;
    to.toSocket(address);
    ::sendto(host._wireFD, datagram.data(), datagram.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&address),
             sizeof address);
}

// Calls every link that is not up yet and whose hello is due, and restarts handshakes that stalled
// after keying.
void LDSLinkHost::Loop::sendHellos(LDSLinkHost& host, SysClock::TimePoint now) {
    bool direct = !LDSConnectivitySettings::directLinksBlocked();
    for (auto& [key, link] : links) {
        if (link->up || link->closing || now < link->nextHello)
            continue;
        bool viaRelay = link->relayed && link->relayBound;
        if (!direct && !viaRelay)
            continue;
        if (link->keyed && !link->peer && now - link->keyedAt > kHandshakeStall)
            resetHandshake(link.get());
        bool relayIsAddress = link->haveAddress && link->address == link->relay;
        if (direct) {
            // Until a hello has shown where the peer is, every expected address is tried; after
            // that only the known one.
            if (link->haveAddress)
                sendHello(host, link.get(), link->address, false);
            else
                for (const LDSAddress& address : link->expectation.addresses)
                    sendHello(host, link.get(), address, false);
        }
        // Skips the relay only when the direct branch has just sent there. With direct links
        // blocked that branch did not run, so the relay gets its hello even when it is the link's
        // address.
        if (viaRelay && !(direct && relayIsAddress))
            sendHello(host, link.get(), link->relay, false);
        link->nextHello = now + kHelloInterval;
        // Tries again when the connect made in onHello got no peer from ENet.
        if (link->keyed && !link->peer && isLow(host._keys.publicKey, link->key))
            connectENet(host, link.get());
    }
}

// Shared by sendBinds and pollTimeout, so the thread wakes for exactly the binds that will be
// sent. A link that is up through the relay goes on binding.
bool LDSLinkHost::Loop::bindsDue(const Link& link) {
    if (!link.relayed || link.closing || link.ended)
        return false;
    // A link that came up directly needs the relay no more.
    return !link.up || (link.haveAddress && link.address == link.relay);
}

void LDSLinkHost::Loop::sendBinds(LDSLinkHost& host, SysClock::TimePoint now) {
    for (auto& [key, link] : links) {
        if (!bindsDue(*link) || now < link->nextBind)
            continue;
        std::vector<std::uint8_t> datagram = {kRelayControl, kRelayBind};
        datagram.insert(datagram.end(), link->relayToken.begin(), link->relayToken.end());
        sockaddr_in address;
        link->relay.toSocket(address);
        ::sendto(host._wireFD, datagram.data(), datagram.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&address),
                 sizeof address);
        // Every 200 ms until the relay has answered, then every four seconds.
        link->nextBind = now + (link->relayBound ? kRebindInterval : kHelloInterval);
    }
}

// Takes the first answer from a relay endpoint: two type bytes, then the address and port it saw,
// 8 bytes in all. Answers to later rebinds find `relayBound` set and are ignored, so RelayBound is
// not reported again for them.
void LDSLinkHost::Loop::onRelayAnswer(const LDSAddress& from, const std::uint8_t* data, std::size_t length) {
    if (length != 8 || data[1] != kRelayBound)
        return;
    for (auto& [key, link] : links) {
        if (!link->relayed || link->relay != from || link->relayBound || link->closing)
            continue;
        link->relayBound = true;
        SysClock::TimePoint now = SysClock::now();
        link->nextBind = now + kRebindInterval;
        // The relay path has just opened, so the hello through it need not wait out its interval.
        link->nextHello = now;
        LDSLinkEvent event{LDSLinkEvent::Kind::RelayBound, link->key, link->expectation.participantID};
        event.data = SysData(data + 2, 6);
        pending.push_back(std::move(event));
    }
}

// Connects ENet to the link's private address, not the peer's real one. The link must have no peer
// yet. When ENet has no free peer, `peer` stays null and sendHellos tries again.
void LDSLinkHost::Loop::connectENet(LDSLinkHost& host, Link* link) {
    auto* enet = static_cast<ENetHost*>(host._enet);
    link->peer = enet_host_connect(enet, &link->innerAddress, kChannels, 0);
    if (link->peer)
        link->peer->data = link;
}

// Sorts a datagram by its first byte before ENet parses it. Probe answers, relay answers and
// hellos are consumed here; the rest must come from the address of a keyed link and open under its
// cipher.
int LDSLinkHost::Loop::onDatagram(LDSLinkHost& host, ENetHost* enet) {
    LDSAddress from{enet->receivedAddress.host, enet->receivedAddress.port};
    const std::uint8_t* data = enet->receivedData;
    std::size_t length = enet->receivedDataLength;
    if (length > 0 && data[0] == kProbeByte) {
        onProbeAnswer(from, data, length);
        return 1;
    }
    if (length > 0 && data[0] == kRelayControl) {
        onRelayAnswer(from, data, length);
        return 1;
    }
    if (length > 0 && data[0] == LDSHello::kType) {
        onHello(host, from, data, length);
        return 1;
    }
    auto found = byAddress.find(from.key());
    // The length limit keeps the opened datagram within `plain`.
    if (found == byAddress.end() || !found->second->keyed || length > sizeof plain + LDSLinkCipher::kOverhead) {
        ++host._dropped;
        return 1;
    }
    Link* link = found->second;
    std::optional<std::size_t> opened = link->cipher.open(data, length, plain);
    if (!opened) {
        ++host._dropped;
        return 1;
    }
    // ENet now reads from `plain`, which drainInner also uses, so ENet must be done with this
    // datagram before drainInner runs.
    enet->receivedData = plain;
    enet->receivedDataLength = *opened;
    // ENet tells its peers apart by address. With the private one it finds the right peer even if
    // the real address changes, and onENetEvent can find the link by it.
    enet->receivedAddress = link->innerAddress;
    return 0;
}

// Handles one hello: finds or admits the link, checks name and proof, derives the cipher, and
// takes the sender's address as the link's. Nothing on an existing link changes before the proof
// holds.
void LDSLinkHost::Loop::onHello(LDSLinkHost& host, const LDSAddress& from, const std::uint8_t* data,
                                std::size_t length) {
    std::optional<LDSHello> hello = LDSHello::open(data, length, host._keys);
    if (!hello || hello->senderKey == host._keys.publicKey) {
        ++host._dropped;
        return;
    }
    Link* link = nullptr;
    if (auto found = links.find(hello->senderKey); found != links.end()) {
        link = found->second.get();
    } else if (!openToken.empty() && hello->proves(openToken, host._keys.publicKey)) {
        // Made only after the token is proved, so a hello without it takes up no place in the
        // table.
        link = makeLink(host, hello->senderKey);
        if (link)
            link->expectation.token = openToken;
    }
    bool throughRelay = link && link->relayed && link->relay == from;
    // Also counts as dropped when makeLink failed. With direct links blocked, only a hello that
    // came from the link's relay endpoint passes.
    if (!link || link->closing || (LDSConnectivitySettings::directLinksBlocked() && !throughRelay) ||
        (!link->expectation.participantID.empty() && hello->participantID != link->expectation.participantID) ||
        !hello->proves(link->expectation.token, host._keys.publicKey)) {
        ++host._dropped;
        return;
    }
    SysClock::TimePoint now = SysClock::now();
    if (link->peer) {
        // ENet already runs on this link: answer a peer that missed our reply, change nothing. The answer goes
        // where ENet's datagrams go, whatever path the hello took (the peer calls every address it knows): a
        // peer still making the link takes its address from the answer, and it must be the one that our ENet
        // datagrams come from, or each end drops the other's as a stranger's.
        if (hello->ephemeralKey == link->peerEphemeral && !(hello->flags & LDSHello::kFlagReply))
            sendHello(host, link, link->haveAddress ? link->address : from, true);
        return;
    }
    // A different ephemeral key means that the peer began again. If this end keyed at second 10, a
    // new key at second 12 is dropped, while one at second 13 or later is taken.
    if (link->keyed && hello->ephemeralKey != link->peerEphemeral) {
        if (now - link->keyedAt < kRekeyGuard) {
            ++host._dropped;
            return;
        }
        link->keyed = false;
    }
    // A repeated hello with the same ephemeral key skips this and leaves the cipher in place.
    if (!link->keyed) {
        link->peerEphemeral = hello->ephemeralKey;
        link->cipher = LDSDeriveLinkCipher(host._keys, link->ephemeral, link->key, link->peerEphemeral);
        link->keyed = true;
        link->keyedAt = now;
        link->participantID = hello->participantID;
        link->displayName = hello->displayName;
    }
    // The address follows the latest valid hello until ENet has a peer. It must be set before
    // ENet's first datagram is drained, since drainInner discards datagrams of a link without one.
    setAddress(link, from);
    // Replies are not answered, or the two ends would answer each other without end.
    if (!(hello->flags & LDSHello::kFlagReply))
        sendHello(host, link, from, true);
    if (isLow(host._keys.publicKey, link->key))
        connectENet(host, link);
}

// Turns ENet's events into link events. The link is found by the private address, which onDatagram
// put in place of the real one.
void LDSLinkHost::Loop::onENetEvent(LDSLinkHost& host, ENetEvent& event) {
    Link* link = nullptr;
    if (auto found = byInnerHost.find(event.peer->address.host); found != byInnerHost.end())
        link = found->second;
    switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT:
        // A connection without a link, for a closing link, or beside another peer of the same link
        // is reset without a report.
        if (!link || link->closing || (link->peer && link->peer != event.peer)) {
            enet_peer_reset(event.peer);
            return;
        }
        // On the end that did not start the connection, this is where the link first gets its
        // peer.
        link->peer = event.peer;
        link->peer->data = link;
        link->up = true;
        // Equal minimum and maximum make this the time after which unanswered reliable data drops
        // the peer; 0 selects ENet's own default limit.
        enet_peer_timeout(link->peer, 0, timeoutMilliseconds, timeoutMilliseconds);
        // Pings make silence show on an idle link. At 10000 ms they go every 1250 ms; a timeout of
        // 200 ms would give 25, which is raised to 50.
        enet_peer_ping_interval(link->peer, std::max<std::uint32_t>(50, timeoutMilliseconds / 8));
        pending.push_back({LDSLinkEvent::Kind::Up, link->key, link->participantID, link->displayName});
        break;
    case ENET_EVENT_TYPE_RECEIVE:
        if (link && link->up) {
            LDSLinkEvent message{LDSLinkEvent::Kind::Message, link->key, link->participantID, {}, event.channelID};
            message.data = SysData(event.packet->data, event.packet->dataLength);
            pending.push_back(std::move(message));
        }
        // The receiver owns the packet, so it is destroyed even when the message was not reported.
        enet_packet_destroy(event.packet);
        break;
    case ENET_EVENT_TYPE_DISCONNECT:
        // A peer that the link has already let go of must not end the link.
        if (!link || link->peer != event.peer)
            return;
        // Down is reported only for a link that was up. endLink clears `up`, so it is not reported
        // twice.
        if (link->up) {
            pending.push_back({LDSLinkEvent::Kind::Down, link->key, link->participantID, link->displayName});
            endLink(link);
        } else if (link->closing) {
            endLink(link);
        } else {
            // ENet gave up before the link came up; the handshake goes on.
            link->peer = nullptr;
            resetHandshake(link);
        }
        break;
    case ENET_EVENT_TYPE_NONE:
        break;
    }
}

// Moves ENet's outgoing datagrams from the private sockets to the wire, using ENet's count of sent
// datagrams to know how many to look for.
void LDSLinkHost::Loop::drainInner(LDSLinkHost& host) {
    auto* enet = static_cast<ENetHost*>(host._enet);
    if (!enet)
        return;
    // Every datagram that ENet sends goes to one of the private sockets, at once on loopback.
    std::uint32_t unread = enet->totalSentPackets - drainedDatagrams;
    // The unsigned difference stays right when ENet's counter wraps: 4 sent against 4294967290
    // drained gives 10.
    if (unread == 0 && !missingSince)
        return;
    for (auto& [key, link] : links) {
        while (unread > 0 || missingSince) {
            sockaddr_in from{};
            socklen_t fromLength = sizeof from;
            ssize_t length = ::recvfrom(link->innerFD, plain, sizeof plain, MSG_DONTWAIT,
                                        reinterpret_cast<sockaddr*>(&from), &fromLength);
            // This socket is empty; what is left must be in another link's.
            if (length < 0)
                break;
            // Only ENet's own socket may write here.
            if (ntohs(from.sin_port) != host._port || (ntohl(from.sin_addr.s_addr) >> 24) != 127)
                continue;
            // Counted before the checks below, because a datagram that cannot be sent on was still
            // taken; otherwise it would seem missing.
            ++drainedDatagrams;
            // While `missingSince` is set the loop may read beyond the count, and going below zero
            // would wrap to a huge number.
            if (unread > 0)
                --unread;
            if (!link->keyed || !link->haveAddress ||
                static_cast<std::size_t>(length) + LDSLinkCipher::kOverhead > sizeof sealed)
                continue;
            std::size_t sealedLength = link->cipher.seal(plain, static_cast<std::size_t>(length), sealed);
            sockaddr_in to;
            link->address.toSocket(to);
            ::sendto(host._wireFD, sealed, sealedLength, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&to), sizeof to);
        }
    }
    // What is still missing went to a socket that has closed, or the kernel has put it off: look on every call
    // for a moment, then count it lost.
    if (unread == 0) {
        missingSince.reset();
    } else if (SysClock::TimePoint now = SysClock::now(); !missingSince) {
        missingSince = now;
    } else if (now - *missingSince > kMissingDatagramPatience) {
        // Writes off the rest. If ENet sent 10 and only 8 turned up, the count jumps to 10 after
        // 100 ms, and later calls stop looking for the other two.
        drainedDatagrams = enet->totalSentPackets;
        missingSince.reset();
    }
}

void LDSLinkHost::Loop::sendProbe(LDSLinkHost& host, SysClock::TimePoint now) {
    if (!probe)
        return;
    if (now >= probe->deadline) {
        // Destroys the probe, so nothing below may touch it.
        finishProbe();
        return;
    }
    if (now < probe->next)
        return;
    std::uint8_t question[18] = {kProbeByte, 'Q'};
    // The nonce is the same for repeats, so a late answer to an earlier question still counts.
    std::memcpy(question + 2, probe->nonce.data(), probe->nonce.size());
    sockaddr_in address;
    // `stage` must be a valid index here; onProbeAnswer ends the probe when it reaches the number
    // of servers.
    probe->servers[probe->stage].toSocket(address);
    ::sendto(host._wireFD, question, sizeof question, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&address),
             sizeof address);
    probe->next = now + kHelloInterval;
}

// Accepts an answer only from the server being asked and with the probe's nonce, so a repeated
// answer from an earlier server is ignored once the stage has moved on.
void LDSLinkHost::Loop::onProbeAnswer(const LDSAddress& from, const std::uint8_t* data, std::size_t length) {
    if (!probe || length != kProbeAnswerBytes || data[1] != 'A' || from != probe->servers[probe->stage] ||
        std::memcmp(data + 2, probe->nonce.data(), probe->nonce.size()) != 0)
        return;
    const std::uint8_t* seen = data + 2 + probe->nonce.size();
    LDSAddress external;
    std::memcpy(&external.host, seen, 4);
    // The port comes high byte first: 0x1F, 0x90 gives 8080. The host bytes are copied as they
    // are, in network order.
    external.port = static_cast<std::uint16_t>((seen[4] << 8) | seen[5]);
    // The outside address is the first server's view, while `natType` is overwritten by each later
    // answer.
    if (probe->stage == 0)
        probe->result.external = external;
    probe->result.natType = seen[6];
    if (++probe->stage >= probe->servers.size()) {
        finishProbe();
        return;
    }
    probe->next = SysClock::now();
}

// Posts the callback instead of calling it, since this runs under the host's lock. Clearing the
// probe makes a second call do nothing, so `done` runs once.
void LDSLinkHost::Loop::finishProbe() {
    if (!probe)
        return;
    if (probe->done)
        posted.push_back([done = std::move(probe->done), result = probe->result] { done(result); });
    probe.reset();
}

// Finds how long the thread may sleep: the time to the nearest thing due, or -1 when nothing is.
int LDSLinkHost::Loop::pollTimeout(SysClock::TimePoint now) const {
    using std::chrono::milliseconds;
    milliseconds wait = milliseconds(-1);
    auto consider = [&](milliseconds candidate) {
        // Something overdue becomes 0; a negative value would read as sleeping until woken.
        candidate = std::max(candidate, milliseconds(0));
        if (wait.count() < 0 || candidate < wait)
            wait = candidate;
    };
    // The cast cuts off fractions, so 3.7 ms would become 3 and wake the thread too early; the
    // added millisecond makes it 4.
    if (!timers.empty())
        consider(std::chrono::duration_cast<milliseconds>(timers.begin()->first - now) + milliseconds(1));
    for (const auto& [key, link] : links) {
        if (link->ended)
            consider(std::chrono::duration_cast<milliseconds>(link->removeAt - now) + milliseconds(1));
        // Matches the test in sendHellos. Were a skipped link counted, its `nextHello` would stay
        // in the past and the thread would keep waking for nothing.
        bool hellos = !LDSConnectivitySettings::directLinksBlocked() || (link->relayed && link->relayBound);
        if (!link->up && !link->closing && hellos)
            consider(std::chrono::duration_cast<milliseconds>(link->nextHello - now) + milliseconds(1));
        if (bindsDue(*link))
            consider(std::chrono::duration_cast<milliseconds>(link->nextBind - now) + milliseconds(1));
        // ENet's resends and pings run only when it is serviced. Unfinished work gets a turn every
        // 5 ms; an idle peer waits a sixteenth of the timeout, within 20 to 100 ms, so 10000 ms
        // gives 625, cut to 100.
        if (link->peer) {
            ENetPeer* peer = link->peer;
            bool busy = peer->state != ENET_PEER_STATE_CONNECTED || !enet_list_empty(&peer->sentReliableCommands) ||
                        !enet_list_empty(&peer->outgoingCommands);
            consider(busy ? milliseconds(5)
                          : milliseconds(std::clamp<std::uint32_t>(timeoutMilliseconds / 16, 20, 100)));
        }
    }
    if (probe) {
        consider(std::chrono::duration_cast<milliseconds>(probe->next - now) + milliseconds(1));
        consider(std::chrono::duration_cast<milliseconds>(probe->deadline - now) + milliseconds(1));
    }
    if (closing)
        consider(milliseconds(10));
    return static_cast<int>(wait.count());
}

} // namespace ludora
