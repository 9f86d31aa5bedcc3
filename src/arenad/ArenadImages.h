#pragma once

// Pictures: loading one by URL for the library's image sources, and the
// renderings of a new photo.

#include "ArenadDispatch.h"
#include "ArenadServiceAddress.h"

namespace ludora::arenad {

/// The largest picture arenad loads.
inline constexpr std::size_t ArenadLargestPicture = 8u << 20;

/// "LDLoadImageRequest": the bytes behind "header-url". Only the service's own https pictures and http(s) on
/// loopback are fetched; any other address, and any failure, is answered with an error, never left unanswered.
Ref<LDResponse> loadImage(const SysDictionary& header, const std::optional<SysValue>& body, const ArenadClient& client);
/// "LDCachePhotoRequest": checks the renderings of a new photo. The service makes its own sizes from the photo
/// that "ld-set-profile-image" uploads, so nothing more is sent.
Ref<LDResponse> cachePhoto(const SysDictionary& header, const std::optional<SysValue>& body,
                           const ArenadClient& client);

/// Whether arenad may fetch `url`, and how: the path to ask the service for, or a plain loopback address.
struct ArenadPictureAddress {
    bool allowed = false;
    bool viaService = false;
    std::string host;
    std::string port;
    std::string target;
};
ArenadPictureAddress ArenadPictureAddressFor(const std::string& url, const ArenadServiceAddress& service);

} // namespace ludora::arenad
