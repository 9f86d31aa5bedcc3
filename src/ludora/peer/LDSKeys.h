#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ludora {

/// A Curve25519 public key: who a session is on the wire.
using LDSPublicKey = std::array<std::uint8_t, 32>;
using LDSSecretKey = std::array<std::uint8_t, 32>;
using LDSSymmetricKey = std::array<std::uint8_t, 32>;

/// A key pair. Each connection (and each nearby session) has one for its life.
struct LDSKeyPair {
    LDSPublicKey publicKey{};
    LDSSecretKey secretKey{};

    /// A fresh random pair.
    static LDSKeyPair generate();
};

/// The peer identifier of a session with this key: 16 hexadecimal digits of the key.
std::string LDSPeerIDForKey(const LDSPublicKey& key);

/// Makes sure the crypto library is ready; cheap after the first call.
void LDSCryptoInitialize();

/// Accepts each datagram counter once, within a window behind the highest seen.
class LDSReplayWindow {
public:
    static constexpr std::uint64_t kWidth = 256;
    /// Whether `counter` is new; does not record it.
    bool isFresh(std::uint64_t counter) const;
    /// Records a counter that was found fresh and authentic.
    void record(std::uint64_t counter);

private:
    std::uint64_t _highest = 0;
    std::array<std::uint64_t, kWidth / 64> _seen{};
};

/// The two directions of one link: each side seals with one key and opens with the other.
class LDSLinkCipher {
public:
    static constexpr std::size_t kHeaderBytes = 9; // type byte, 64-bit counter
    static constexpr std::size_t kTagBytes = 16;
    static constexpr std::size_t kOverhead = kHeaderBytes + kTagBytes;
    static constexpr std::uint8_t kType = 'D';

    LDSLinkCipher() = default;
    LDSLinkCipher(const LDSSymmetricKey& sendKey, const LDSSymmetricKey& receiveKey)
        : _sendKey(sendKey)
        , _receiveKey(receiveKey) {}

    /// Seals `length` bytes into `out` (room for length + kOverhead); answers the sealed length.
    std::size_t seal(const std::uint8_t* plain, std::size_t length, std::uint8_t* out);
    /// Opens a sealed datagram into `out` (room for length - kOverhead); none when it is forged, damaged,
    /// truncated or a replay.
    std::optional<std::size_t> open(const std::uint8_t* sealed, std::size_t length, std::uint8_t* out);

private:
    LDSSymmetricKey _sendKey{};
    LDSSymmetricKey _receiveKey{};
    std::uint64_t _sendCounter = 0;
    LDSReplayWindow _window;
};

/// The opening datagram of a link, by which two sessions prove who they are and agree on the link's keys.
struct LDSHello {
    static constexpr std::uint8_t kType = 'H';
    static constexpr std::uint8_t kVersion = 1;
    static constexpr std::uint8_t kFlagReply = 1;

    std::uint8_t flags = 0;
    LDSPublicKey senderKey{};
    LDSPublicKey ephemeralKey{};
    /// The player (or, nearby, the peer identifier) that the sender says it is.
    std::string participantID;
    std::string displayName;
    /// Keyed hash of the session token over both keys; proves the token without showing it.
    LDSSymmetricKey proof{};

    /// The sealed datagram to `receiver`.
    std::vector<std::uint8_t> seal(const LDSKeyPair& sender, const LDSPublicKey& receiver) const;
    /// Opens a hello sent to `receiver`; none when it is not one or was not sealed for this receiver.
    static std::optional<LDSHello> open(const std::uint8_t* data, std::size_t length, const LDSKeyPair& receiver);

    /// The proof that the sender of this hello knows `token`.
    static LDSSymmetricKey proofFor(std::string_view token, const LDSPublicKey& sender, const LDSPublicKey& ephemeral,
                                    const LDSPublicKey& receiver);
    bool proves(std::string_view token, const LDSPublicKey& receiver) const;
};

/// The keys of a link from both sides' static and ephemeral keys; both ends get the same cipher, mirrored.
LDSLinkCipher LDSDeriveLinkCipher(const LDSKeyPair& self, const LDSKeyPair& ephemeral, const LDSPublicKey& peer,
                                  const LDSPublicKey& peerEphemeral);

} // namespace ludora
