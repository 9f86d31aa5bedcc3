/*
 * Keeps one registered function behind a lock and calls it for each question.
 */
#include "ludora/look/theme/LDServiceApplication.h"

#include <mutex>

namespace ludora {

namespace {

struct Query {
    std::mutex lock;
    std::function<bool()> answer;
};

Query& query() {
    // Never deleted, so calls during program exit still find it.
    static auto* shared = new Query();
    return *shared;
}

} // namespace

bool LDIsServiceApplication() {
    std::function<bool()> answer;
    {
        std::lock_guard guard(query().lock);
        // Copied out so that the answer runs without the lock and may itself register another.
        answer = query().answer;
    }
    return answer && answer();
}

void LDSetServiceApplicationQuery(std::function<bool()> answer) {
    std::lock_guard guard(query().lock);
    query().answer = std::move(answer);
}

} // namespace ludora
