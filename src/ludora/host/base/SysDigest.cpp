/*
 * Runs OpenSSL's one-shot digest and returns as many bytes as it produced: 16 for MD5, 20 for
 * SHA-1.
 */
#include "ludora/host/base/SysDigest.h"

#include <openssl/evp.h>

namespace ludora {

namespace {
std::optional<SysData> digest(const EVP_MD* kind, const void* bytes, std::size_t length) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // Gives OpenSSL a valid address when the input is null, which goes only with a length of 0.
    static const unsigned char nothing = 0;
    if (!kind || EVP_Digest(bytes ? bytes : &nothing, length, out, &size, kind, nullptr) != 1)
        return std::nullopt;
    return SysData(out, size);
}
} // namespace

std::optional<SysData> SysDigest::md5(const void* bytes, std::size_t length) {
    return digest(EVP_md5(), bytes, length);
}

std::optional<SysData> SysDigest::sha1(const void* bytes, std::size_t length) {
    return digest(EVP_sha1(), bytes, length);
}

} // namespace ludora
