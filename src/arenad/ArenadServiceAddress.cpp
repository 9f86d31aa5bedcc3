/*
 * Works out which service to talk to and which certificate to expect from it, reading only
 * environment variables and one file in the loopback service's data folder. The parsed address
 * records whether it is the user's own loopback service, and the fingerprint lookup depends on
 * that flag. Bad input is reported through the malformed flag, not an exception, so callers must
 * look at it before they use host or port.
 */
#include "ArenadServiceAddress.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

namespace ludora::arenad {

namespace {

std::string lowerHex(std::string text) {
    // Drops colons and white space first, so "AB:CD:..." and a file that ends in a newline both
    // reduce to bare digits. Anything but exactly 64 hex digits then yields an empty string.
    text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) || c == ':'; }),
               text.end());
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    bool hex = text.size() == 64 && std::all_of(text.begin(), text.end(), [](unsigned char c) {
                   return std::isdigit(c) || (c >= 'a' && c <= 'f');
               });
    return hex ? text : std::string();
}

} // namespace

ArenadServiceAddress ArenadServiceAddress::fromEnvironment() {
    ArenadServiceAddress address;
    const char* named = std::getenv("LUDORA_SERVICE");
    if (!named || !*named) {
        address.host = "127.0.0.1";
        address.port = ArenadLoopbackPort;
        address.ownLoopback = true;
        return address;
    }
    std::string text = named;
    while (!text.empty() && text.back() == '/')
        text.pop_back();
    constexpr std::string_view scheme = "https://";
    if (text.compare(0, scheme.size(), scheme) != 0) {
        address.malformed = true;
        return address;
    }
    std::string rest = text.substr(scheme.size());
    std::size_t colon = rest.rfind(':');
    if (!rest.empty() && rest.front() == '[') { // [v6]:port
        std::size_t close = rest.find(']');
        if (close == std::string::npos) {
            address.malformed = true;
            return address;
        }
        address.host = rest.substr(1, close - 1);
        // Searched from the bracket on, so the address's own colons are not taken for the port's:
        // "[::1]:47800" gives host "::1" and port "47800".
        colon = rest.find(':', close);
    } else {
        // Without a colon this is substr(0, npos), the whole rest.
        address.host = rest.substr(0, colon);
    }
    address.port = colon == std::string::npos ? "443" : rest.substr(colon + 1);
    bool numeric =
        !address.port.empty() && address.port.size() <= 5 &&
        std::all_of(address.port.begin(), address.port.end(), [](unsigned char c) { return std::isdigit(c); });
    if (address.host.empty() || !numeric || address.host.find('/') != std::string::npos)
        address.malformed = true;
    return address;
}

std::string ArenadServiceAddress::base() const {
    // The host is stored without brackets, so an IPv6 one, known by its colon, gets them back
    // here.
    bool v6 = host.find(':') != std::string::npos;
    return "https://" + (v6 ? "[" + host + "]" : host) + ":" + port;
}

std::optional<std::string> ArenadServiceAddress::fingerprint() const {
    // An explicit pin wins even over the loopback service's own file.
    if (const char* named = std::getenv("LUDORA_SERVICE_FINGERPRINT"); named && *named) {
        std::string hex = lowerHex(named);
        // A pin that cannot be read pins nothing that could match: better no connection than a trusted stranger.
        return hex.empty() ? std::string("unreadable") : hex;
    }
    if (!ownLoopback)
        return std::nullopt;
    // A file that does not exist reads as empty text and so ends as no fingerprint, not as an
    // error.
    std::ifstream file(ArenadServiceDataFolder() / "certificate.sha256");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string hex = lowerHex(text);
    if (hex.empty())
        return std::nullopt;
    return hex;
}

std::filesystem::path ArenadServiceDataFolder() {
    // A relative XDG_DATA_HOME is ignored, as if it were not set.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        return std::filesystem::path(data) / "ludora" / "arenet";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : "/tmp") / ".local" / "share" / "ludora" / "arenet";
}

} // namespace ludora::arenad
