#pragma once

// The service's TLS identity: the operator's certificate and key, or a key and
// a self-signed certificate made at the first start in the data folder.

#include <filesystem>
#include <string>

namespace ludora::arenet {

struct ArenetCertificate {
    std::filesystem::path certificate; // PEM
    std::filesystem::path key;         // PEM, readable by the owner only
    std::string fingerprint;           // SHA-256 of the certificate's DER form, lower-case hex

    /// The operator's pair when both paths are given, else the data folder's own pair, made when
    /// missing. Writes the fingerprint to "certificate.sha256" in `folder`. Throws std::runtime_error.
    static ArenetCertificate prepare(const std::filesystem::path& folder, const std::filesystem::path& certificate,
                                     const std::filesystem::path& key);
};

} // namespace ludora::arenet
