/*
 * Seals and opens the datagrams by which two sessions meet and then talk. A hello is boxed from
 * the sender's static key to the receiver's and carries an ephemeral key and a proof of the
 * session token. LDSDeriveLinkCipher() then hashes both sides' static and ephemeral secrets into
 * two one-way keys, with which LDSLinkCipher protects the data that follows. A cipher has state, a
 * send counter and a replay window, so it must live as long as its keys are in use. Counters
 * travel low byte first and text lengths high byte first.
 */
#include "ludora/peer/LDSKeys.h"

#include <sodium.h>

#include <cstring>
#include <stdexcept>

namespace ludora {

namespace {

// Type, version, flags, two keys and the nonce take 3 + 32 + 32 + 24 = 91 bytes. The offsets 3, 35
// and 67 in LDSHello::seal() and open() follow this order, and the box starts at 91.
constexpr std::size_t kHelloHeader = 3 + 32 + 32 + crypto_box_NONCEBYTES;
constexpr std::size_t kMaximumText = 1024;

// A text of 300 bytes gives the length bytes 1 and 44, then the text. The cut at kMaximumText
// counts bytes, not characters.
void putText(std::vector<std::uint8_t>& out, std::string_view text) {
    std::size_t length = std::min(text.size(), kMaximumText);
    out.push_back(static_cast<std::uint8_t>(length >> 8));
    out.push_back(static_cast<std::uint8_t>(length));
    out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
}

// On failure the cursor may already stand behind the length bytes, so the caller must give up the
// whole message.
bool takeText(const std::uint8_t*& cursor, const std::uint8_t* end, std::string& text) {
    if (end - cursor < 2)
        return false;
    std::size_t length = (std::size_t(cursor[0]) << 8) | cursor[1];
    cursor += 2;
    // Comparing with the bytes that are left, instead of adding to the cursor, never forms a
    // pointer beyond the buffer.
    if (static_cast<std::size_t>(end - cursor) < length)
        return false;
    text.assign(reinterpret_cast<const char*>(cursor), length);
    cursor += length;
    return true;
}

// Gives the same bytes on any machine: 258 becomes 2, 1 and six zeros.
void putCounter(std::uint8_t* out, std::uint64_t counter) {
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<std::uint8_t>(counter >> (8 * i));
}

std::uint64_t takeCounter(const std::uint8_t* in) {
    std::uint64_t counter = 0;
    for (int i = 0; i < 8; ++i)
        counter |= std::uint64_t(in[i]) << (8 * i);
    return counter;
}

} // namespace

void LDSCryptoInitialize() {
    // The static runs sodium_init() once, even when several threads arrive together. A result of 1
    // means that the library was already started, hence >= 0. A failure is remembered, so later
    // calls throw too.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("the crypto library cannot start");
}

LDSKeyPair LDSKeyPair::generate() {
    LDSCryptoInitialize();
    LDSKeyPair pair;
    crypto_box_keypair(pair.publicKey.data(), pair.secretKey.data());
    return pair;
}

// Uses the first 8 bytes; 0xa7 gives "a7". Keys that share those bytes share the identifier, so it
// names a key but does not prove it.
std::string LDSPeerIDForKey(const LDSPublicKey& key) {
    static const char* digits = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 8; ++i) {
        id.push_back(digits[key[i] >> 4]);
        id.push_back(digits[key[i] & 15]);
    }
    return id;
}

bool LDSReplayWindow::isFresh(std::uint64_t counter) const {
    // LDSLinkCipher::seal() counts from 1, so 0 is never a genuine counter.
    if (counter == 0)
        return false;
    if (counter > _highest)
        return true;
    std::uint64_t behind = _highest - counter;
    // With _highest at 300, counter 45 is 255 behind and still has its own slot. Counter 44 is 256
    // behind and would share slot 44 with 300, so it is refused.
    if (behind >= kWidth)
        return false;
    std::uint64_t slot = counter % kWidth;
    return (_seen[slot / 64] & (std::uint64_t(1) << (slot % 64))) == 0;
}

void LDSReplayWindow::record(std::uint64_t counter) {
    if (counter > _highest) {
        // Clear the slots of the counters that the window moves past.
        std::uint64_t step = counter - _highest;
        // Such a step reuses all slots, so no old mark may stay. It also keeps the loop below to
        // 255 rounds at most.
        if (step >= kWidth) {
            _seen.fill(0);
        } else {
            // From 300 to 303 this clears slots 45 to 47, which may hold the marks of counters 45
            // to 47. Left set, they would make 301 and 302 look like replays when they arrive
            // late.
            for (std::uint64_t c = _highest + 1; c <= counter; ++c) {
                std::uint64_t slot = c % kWidth;
                _seen[slot / 64] &= ~(std::uint64_t(1) << (slot % 64));
            }
        }
        _highest = counter;
    }
    std::uint64_t slot = counter % kWidth;
    _seen[slot / 64] |= std::uint64_t(1) << (slot % 64);
}

std::size_t LDSLinkCipher::seal(const std::uint8_t* plain, std::size_t length, std::uint8_t* out) {
    // Counting up before use keeps the nonce from repeating under this key; a repeated nonce would
    // break the encryption.
    std::uint64_t counter = ++_sendCounter;
    out[0] = kType;
    putCounter(out + 1, counter);
    std::uint8_t nonce[crypto_aead_chacha20poly1305_IETF_NPUBBYTES] = {};
    putCounter(nonce + 4, counter);
    unsigned long long sealedLength = 0;
    // The header goes in as additional data: it stays readable, but a changed type or counter
    // makes open() fail.
    crypto_aead_chacha20poly1305_ietf_encrypt(out + kHeaderBytes, &sealedLength, plain, length, out, kHeaderBytes,
                                              nullptr, nonce, _sendKey.data());
    return kHeaderBytes + static_cast<std::size_t>(sealedLength);
}

std::optional<std::size_t> LDSLinkCipher::open(const std::uint8_t* sealed, std::size_t length, std::uint8_t* out) {
    if (length < kOverhead || sealed[0] != kType)
        return std::nullopt;
    std::uint64_t counter = takeCounter(sealed + 1);
    // Replays are dropped before the cost of decryption. The counter is still unproven here, so
    // the window is only read.
    if (!_window.isFresh(counter))
        return std::nullopt;
    std::uint8_t nonce[crypto_aead_chacha20poly1305_IETF_NPUBBYTES] = {};
    putCounter(nonce + 4, counter);
    unsigned long long plainLength = 0;
    if (crypto_aead_chacha20poly1305_ietf_decrypt(out, &plainLength, nullptr, sealed + kHeaderBytes,
                                                  length - kHeaderBytes, sealed, kHeaderBytes, nonce,
                                                  _receiveKey.data()) != 0)
        return std::nullopt;
    // Must come after the tag was verified. Otherwise a forged datagram with a huge counter would
    // move the window and shut out the genuine ones.
    _window.record(counter);
    return static_cast<std::size_t>(plainLength);
}

// Uses the ephemeralKey and proof as they stand, so the caller sets both first. The senderKey
// field is not read; the key comes from `sender`. The result is empty when the box cannot be made.
std::vector<std::uint8_t> LDSHello::seal(const LDSKeyPair& sender, const LDSPublicKey& receiver) const {
    std::vector<std::uint8_t> payload = {flags};
    payload.insert(payload.end(), ephemeralKey.begin(), ephemeralKey.end());
    payload.insert(payload.end(), proof.begin(), proof.end());
    putText(payload, participantID);
    putText(payload, displayName);

    std::vector<std::uint8_t> out(kHelloHeader + payload.size() + crypto_box_MACBYTES);
    out[0] = kType;
    out[1] = kVersion;
    out[2] = flags;
    std::memcpy(&out[3], sender.publicKey.data(), 32);
    std::memcpy(&out[35], ephemeralKey.data(), 32);
    std::uint8_t* nonce = &out[67];
    randombytes_buf(nonce, crypto_box_NONCEBYTES);
    if (crypto_box_easy(&out[kHelloHeader], payload.data(), payload.size(), nonce, receiver.data(),
                        sender.secretKey.data()) != 0)
        return {};
    return out;
}

std::optional<LDSHello> LDSHello::open(const std::uint8_t* data, std::size_t length, const LDSKeyPair& receiver) {
    // The least length is 91 + 16 + 1 + 64 + 4 = 176 bytes: a box with flags, ephemeral key, proof
    // and two empty texts. It lets the fixed fields below be read without further checks.
    if (length < kHelloHeader + crypto_box_MACBYTES + 1 + 64 + 4 || data[0] != kType || data[1] != kVersion)
        return std::nullopt;
    LDSHello hello;
    hello.flags = data[2];
    std::memcpy(hello.senderKey.data(), data + 3, 32);
    std::vector<std::uint8_t> payload(length - kHelloHeader - crypto_box_MACBYTES);
    // Opens only if the box was made with the secret key that belongs to the clear sender key, so
    // success also confirms that key. The token proof is not checked here; that is left to
    // proves().
    if (crypto_box_open_easy(payload.data(), data + kHelloHeader, length - kHelloHeader, data + 67,
                             hello.senderKey.data(), receiver.secretKey.data()) != 0)
        return std::nullopt;
    const std::uint8_t* cursor = payload.data();
    const std::uint8_t* end = cursor + payload.size();
    // The clear copies of the flags and the ephemeral key must be the sealed ones.
    if (*cursor++ != hello.flags)
        return std::nullopt;
    std::memcpy(hello.ephemeralKey.data(), cursor, 32);
    if (std::memcmp(hello.ephemeralKey.data(), data + 35, 32) != 0)
        return std::nullopt;
    std::memcpy(hello.proof.data(), cursor + 32, 32);
    cursor += 64;
    // Bytes left over after the second text make the hello invalid as well.
    if (!takeText(cursor, end, hello.participantID) || !takeText(cursor, end, hello.displayName) || cursor != end)
        return std::nullopt;
    return hello;
}

LDSSymmetricKey LDSHello::proofFor(std::string_view token, const LDSPublicKey& sender, const LDSPublicKey& ephemeral,
                                   const LDSPublicKey& receiver) {
    LDSCryptoInitialize();
    std::uint8_t tokenKey[32];
    // Hashing first turns a token of any length into a key of fixed size for the second hash.
    crypto_generichash(tokenKey, sizeof tokenKey, reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                       nullptr, 0);
    crypto_generichash_state state;
    crypto_generichash_init(&state, tokenKey, sizeof tokenKey, 32);
    static const char label[] = "ludora link proof";
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(label), sizeof label);
    // The order of the keys ties the proof to one direction and one ephemeral key, so it cannot be
    // reused for another receiver or sent back as an answer.
    crypto_generichash_update(&state, sender.data(), 32);
    crypto_generichash_update(&state, ephemeral.data(), 32);
    crypto_generichash_update(&state, receiver.data(), 32);
    LDSSymmetricKey proof;
    crypto_generichash_final(&state, proof.data(), proof.size());
    sodium_memzero(tokenKey, sizeof tokenKey);
    return proof;
}

bool LDSHello::proves(std::string_view token, const LDSPublicKey& receiver) const {
    LDSSymmetricKey expected = proofFor(token, senderKey, ephemeralKey, receiver);
    // Compares in constant time, so the duration does not tell how many bytes matched.
    return sodium_memcmp(expected.data(), proof.data(), proof.size()) == 0;
}

LDSLinkCipher LDSDeriveLinkCipher(const LDSKeyPair& self, const LDSKeyPair& ephemeral, const LDSPublicKey& peer,
                                  const LDSPublicKey& peerEphemeral) {
    std::uint8_t staticShared[32], ephemeralShared[32];
    bool failed = crypto_scalarmult(staticShared, self.secretKey.data(), peer.data()) != 0;
    failed |= crypto_scalarmult(ephemeralShared, ephemeral.secretKey.data(), peerEphemeral.data()) != 0;
    // The ends see "self" and "peer" swapped, so the keys are hashed in an order both can work
    // out. The ephemeral keys follow the order of their owners' static keys and are not compared
    // themselves.
    bool selfLow = std::memcmp(self.publicKey.data(), peer.data(), 32) < 0;
    const LDSPublicKey& lowStatic = selfLow ? self.publicKey : peer;
    const LDSPublicKey& highStatic = selfLow ? peer : self.publicKey;
    const LDSPublicKey& lowEphemeral = selfLow ? ephemeral.publicKey : peerEphemeral;
    const LDSPublicKey& highEphemeral = selfLow ? peerEphemeral : ephemeral.publicKey;

    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, 64);
    crypto_generichash_update(&state, staticShared, 32);
    crypto_generichash_update(&state, ephemeralShared, 32);
    crypto_generichash_update(&state, lowStatic.data(), 32);
    crypto_generichash_update(&state, highStatic.data(), 32);
    crypto_generichash_update(&state, lowEphemeral.data(), 32);
    crypto_generichash_update(&state, highEphemeral.data(), 32);
    std::uint8_t keys[64];
    crypto_generichash_final(&state, keys, sizeof keys);
    if (failed)
        randombytes_buf(keys, sizeof keys); // a degenerate key gives a link that opens nothing
    LDSSymmetricKey lowToHigh, highToLow;
    std::memcpy(lowToHigh.data(), keys, 32);
    std::memcpy(highToLow.data(), keys + 32, 32);
    sodium_memzero(keys, sizeof keys);
    sodium_memzero(staticShared, sizeof staticShared);
    sodium_memzero(ephemeralShared, sizeof ephemeralShared);
    // The low side sends with the first half and the high side receives with it; the second half
    // serves the other direction.
    return selfLow ? LDSLinkCipher(lowToHigh, highToLow) : LDSLinkCipher(highToLow, lowToHigh);
}

} // namespace ludora
