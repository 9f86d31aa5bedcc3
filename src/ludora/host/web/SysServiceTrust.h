#pragma once

// Which certificate of the service the browser may take although no authority vouches for it: the
// very one that the device's daemon trusts, known by its fingerprint.

#include <chrono>
#include <optional>
#include <string>

namespace ludora {

/// The fingerprint (SHA-256 of the certificate, lower-case hex) that the device pins for the service:
/// LUDORA_SERVICE_FINGERPRINT, else, when LUDORA_SERVICE names no service, the one the loopback
/// service wrote into its data folder. None: nothing is pinned.
std::optional<std::string> SysPinnedServiceFingerprint();

/// The public key (in the form `SysWebBrowser::setTrustedPublicKeys` takes) of the certificate the
/// service shows now, fetched over TLS from LUDORA_SERVICE (else the loopback service), when that
/// certificate has the pinned fingerprint. None without a pin, or when the service does not answer
/// within `timeout` or shows another certificate.
std::optional<std::string> SysPinnedServicePublicKey(std::chrono::milliseconds timeout);

} // namespace ludora
