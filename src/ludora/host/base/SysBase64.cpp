/*
 * Converts between bytes and base64 text with OpenSSL's block functions, working through long
 * input in pieces because their lengths are int. Encoding sizes its output beforehand; decoding
 * strips white space, checks length and padding, then decodes and cuts off the bytes the padding
 * stood for. In both, a running count of what was written places the next piece.
 */
#include "ludora/host/base/SysBase64.h"

#include <openssl/evp.h>

namespace ludora {

std::string SysBase64::encode(std::string_view bytes) {
    // Each started group of 3 bytes gives 4 characters: 4 bytes give 4 * (6 / 3) = 8.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    // EVP_EncodeBlock takes an int length; encode in pieces that fit, on 3-byte boundaries.
    constexpr std::size_t kPiece = 3u << 20;
    std::size_t written = 0;
    for (std::size_t offset = 0; offset < bytes.size(); offset += kPiece) {
        std::size_t length = std::min(kPiece, bytes.size() - offset);
        written += static_cast<std::size_t>(
            EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data() + written),
                            reinterpret_cast<const unsigned char*>(bytes.data() + offset), static_cast<int>(length)));
    }
    text.resize(written);
    return text;
}

std::string SysBase64::encode(const SysData& data) {
    return encode(data.view());
}

std::optional<SysData> SysBase64::decode(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            compact.push_back(c);
    if (compact.size() % 4 != 0)
        return std::nullopt;
    // Stops at two, so for "====" the search below finds a '=' before the last two and refuses the
    // text.
    std::size_t padding = 0;
    while (padding < 2 && padding < compact.size() && compact[compact.size() - 1 - padding] == '=')
        ++padding;
    // Padding may stand only at the end.
    if (compact.find('=') < compact.size() - padding)
        return std::nullopt;
    // Includes room for the padding's bytes: "QQ==" decodes to 3 bytes, of which the final resize
    // keeps 1.
    std::vector<std::uint8_t> bytes(compact.size() / 4 * 3);
    // A multiple of 4, so no group of four characters is split between pieces.
    constexpr std::size_t kPiece = 4u << 20;
    std::size_t written = 0;
    for (std::size_t offset = 0; offset < compact.size(); offset += kPiece) {
        std::size_t length = std::min(kPiece, compact.size() - offset);
        int decoded =
            EVP_DecodeBlock(bytes.data() + written, reinterpret_cast<const unsigned char*>(compact.data() + offset),
                            static_cast<int>(length));
        if (decoded < 0)
            return std::nullopt;
        written += static_cast<std::size_t>(decoded);
    }
    // EVP_DecodeBlock counts the padding as zero bytes.
    bytes.resize(written - padding);
    return SysData(std::move(bytes));
}

} // namespace ludora
