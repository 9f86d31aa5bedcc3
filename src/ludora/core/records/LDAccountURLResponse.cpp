#include "ludora/core/records/LDAccountURLResponse.h"

namespace ludora {

const LDRecordTable& LDAccountURLResponse::recordTable() {
    static const auto* table = new LDRecordTable(LDRecordTable(LDStoreBagResponse::recordTable())
                                                     .field("setupURL", &LDAccountURLResponse::setupURL)
                                                     .field("authorizeURL", &LDAccountURLResponse::authorizeURL)
                                                     .field("editURL", &LDAccountURLResponse::editURL)
                                                     .field("reportURL", &LDAccountURLResponse::reportURL)
                                                     .field("passwordURL", &LDAccountURLResponse::passwordURL));
    return *table;
}

Ref<LDAccountURLResponse> LDAccountURLResponse::responseWithStoreBagResponse(const Ref<LDStoreBagResponse>& storeBag) {
    auto answer = responseWithError(storeBag ? storeBag->error : nullptr);
    if (!storeBag)
        return answer;
    answer->result = storeBag->result;
    answer->playerID = storeBag->playerID;
    answer->authToken = storeBag->authToken;
    answer->pushToken = storeBag->pushToken;
    answer->accountName = storeBag->accountName;
    auto page = [&](const char* key) -> std::optional<std::string> {
        const SysValue* value = storeBag->result[key];
        return LDFieldCoding<std::optional<std::string>>::fromValue(value);
    };
    answer->setupURL = page("ld-account-setup-page");
    answer->authorizeURL = page("ld-account-authorize");
    answer->editURL = page("ld-account-edit-page");
    answer->reportURL = page("ld-report-concern-page");
    answer->passwordURL = page("ld-password-change");
    return answer;
}

} // namespace ludora
