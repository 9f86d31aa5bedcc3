#include "ludora/players/LDMultiplayerLink.h"

#include <mutex>

namespace ludora {

namespace {

struct Registration {
    std::mutex lock;
    LDMultiplayerLink link;
};

Registration& registration() {
    static auto* shared = new Registration;
    return *shared;
}

} // namespace

LDMultiplayerLink LDMultiplayerLink::current() {
    std::lock_guard guard(registration().lock);
    return registration().link;
}

void LDMultiplayerLink::setCurrent(LDMultiplayerLink link) {
    std::lock_guard guard(registration().lock);
    registration().link = std::move(link);
}

} // namespace ludora
