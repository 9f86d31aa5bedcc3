#pragma once

// Where the service is and how arenad knows that it is talking to it.

#include <filesystem>
#include <optional>
#include <string>

namespace ludora::arenad {

/// The loopback service's port when LUDORA_SERVICE names none.
inline constexpr const char* ArenadLoopbackPort = "47800";

struct ArenadServiceAddress {
    std::string host;
    std::string port;
    /// The service is the user's own loopback one, which arenad starts when it does not answer.
    bool ownLoopback = false;
    /// LUDORA_SERVICE did not read as "https://host:port"; nothing can be reached.
    bool malformed = false;

    /// LUDORA_SERVICE, else the user's loopback service.
    static ArenadServiceAddress fromEnvironment();
    /// "https://host:port", without a slash at the end.
    std::string base() const;
    /// The SHA-256 of the certificate to trust, in lower-case hex: LUDORA_SERVICE_FINGERPRINT, else the
    /// loopback service's own file. None: only the system's roots are trusted.
    std::optional<std::string> fingerprint() const;
};

/// The loopback service's data folder: $XDG_DATA_HOME/ludora/arenet, else ~/.local/share/ludora/arenet.
std::filesystem::path ArenadServiceDataFolder();

} // namespace ludora::arenad
