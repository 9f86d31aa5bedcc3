/*
 * Holds the process's one registered answer, which setCurrent replaces and current copies out
 * under the same lock.
 */
#include "ludora/core/daemon/LDPlayerAuthentication.h"

#include <mutex>

namespace ludora {

namespace {

struct Registration {
    std::mutex lock;
    std::shared_ptr<LDPlayerAuthentication> current;
};

Registration& registration() {
    static auto* shared = new Registration;
    return *shared;
}

} // namespace

std::shared_ptr<LDPlayerAuthentication> LDPlayerAuthentication::current() {
    // The copied pointer keeps the object alive for the caller even if setCurrent replaces it
    // right after.
    std::lock_guard guard(registration().lock);
    return registration().current;
}

void LDPlayerAuthentication::setCurrent(std::shared_ptr<LDPlayerAuthentication> authentication) {
    std::lock_guard guard(registration().lock);
    registration().current = std::move(authentication);
}

} // namespace ludora
