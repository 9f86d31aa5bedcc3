#include "ludora/players/LDSignInQuestions.h"

#include <mutex>

namespace ludora {

namespace {

struct Registration {
    std::mutex lock;
    LDSignInQuestions questions;
};

Registration& registration() {
    static auto* shared = new Registration;
    return *shared;
}

} // namespace

LDSignInQuestions LDSignInQuestions::current() {
    std::lock_guard guard(registration().lock);
    return registration().questions;
}

void LDSignInQuestions::setCurrent(LDSignInQuestions questions) {
    std::lock_guard guard(registration().lock);
    registration().questions = std::move(questions);
}

} // namespace ludora
