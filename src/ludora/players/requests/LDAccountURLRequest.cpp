#include "ludora/players/requests/LDAccountURLRequest.h"

namespace ludora {

LDAccountURLRequest::LDAccountURLRequest() {
    keys = SysArray{"ld-account-setup-page", "ld-account-authorize",  "ld-account-edit-page", "ld-report-concern-page",
                    "ld-password-change",    "ld-player-id-hash-mod", "ld-player-id-hash-add"};
}

void LDAccountURLRequest::handleResponseFromServer(const Ref<LDResponse>& response) {
    // The store bag's answer is read as a store-bag answer, then turned into the page addresses.
    auto storeBag = std::dynamic_pointer_cast<LDStoreBagResponse>(response);
    if (!storeBag && response) {
        storeBag = LDStoreBagResponse::response();
        storeBag->error = response->error;
        storeBag->result = response->result;
    }
    Ref<LDResponse> pages;
    if (storeBag)
        pages = std::dynamic_pointer_cast<LDAccountURLResponse>(storeBag)
                    ? storeBag
                    : Ref<LDResponse>(LDAccountURLResponse::responseWithStoreBagResponse(storeBag));
    LDGetStoreBagValuesRequest::handleResponseFromServer(pages);
}

} // namespace ludora
