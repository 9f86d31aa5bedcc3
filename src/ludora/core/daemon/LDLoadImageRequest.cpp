/*
 * Puts the picture's address into the base header, and turns the bytes of the unarchived answer
 * into a picture before the answer is delivered.
 */
#include "ludora/core/daemon/LDLoadImageRequest.h"

#include "ludora/core/LDLog.h"
#include "ludora/host/draw/SysImage.h"

namespace ludora {

std::optional<SysDictionary> LDLoadImageRequest::header() const {
    std::optional<SysDictionary> header = LDDataRequest::header();
    if (header && url)
        (*header)[LDDataRequestHeaderURLKey] = url->absoluteString();
    return header;
}

Ref<LDResponse> LDLoadImageRequest::demarshalResponseData(const std::optional<SysData>& data) {
    Ref<LDResponse> response = LDDataRequest::demarshalResponseData(data);
    if (!response)
        return response;
    const SysData* bytes = response->result.data();
    Ref<SysImage> image;
    if (bytes && !bytes->empty()) {
        image = SysImage::imageWithData(bytes->view());
        if (!image)
            LD_LOG(LDLogBitError, "the picture of %@ could not be decoded", url ? url->absoluteString() : "");
    }
    // Runs also when there were no bytes or decoding failed: the result is then a null picture,
    // and undecoded bytes never reach the handler.
    response->result = SysValue(image);
    return response;
}

} // namespace ludora
