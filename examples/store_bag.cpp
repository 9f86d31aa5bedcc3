// The smallest program that talks to the service: it asks the device's daemon
// for the service's page addresses and prints them. The daemon starts by itself
// on the first request.

#include "ludora/core/daemon/LDGetStoreBagValuesRequest.h"
#include "ludora/core/records/LDStoreBagResponse.h"
#include "ludora/host/base/SysError.h"
#include "ludora/host/base/SysQueue.h"

#include <chrono>
#include <cstdio>

using namespace ludora;

int main() {
    auto request = make<LDGetStoreBagValuesRequest>();
    request->keys = SysArray{"ld-account-setup-page", "ld-account-authorize", "ld-account-edit-page",
                             "ld-report-concern-page", "ld-password-change"};
    bool answered = false;
    int status = 0;
    request->setCompletionBlock([&](const Ref<LDResponse>& response) {
        answered = true;
        if (response->error) {
            std::fprintf(stderr, "The service did not answer: %s\n", response->error->description().c_str());
            status = 1;
            return;
        }
        if (const SysDictionary* pages = response->result.dictionary())
            for (const auto& [key, value] : *pages)
                std::printf("%-24s %s\n", key.c_str(), value.description().c_str());
    });
    request->send();
    // The game owns the loop: here the main queue runs until the answer is in.
    if (!SysMainQueue::runUntil([&] { return answered; }, std::chrono::seconds(20))) {
        std::fprintf(stderr, "No answer within 20 seconds.\n");
        return 1;
    }
    return status;
}
