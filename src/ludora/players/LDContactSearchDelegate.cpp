#include "ludora/players/LDContactSearchDelegate.h"

namespace ludora {

void LDContactSearchDelegate::searchOperationDidFindMatchesMoreComing(SysContactSearchOperation& operation,
                                                                      const std::vector<Ref<SysContactPerson>>& matches,
                                                                      bool moreComing) {
    if (_gotOne)
        return;
    for (const auto& person : matches) {
        const bool named =
            (person->firstName && !person->firstName->empty()) || (person->lastName && !person->lastName->empty());
        if (named) {
            _gotOne = true;
            operation.cancel();
            completedSearchWithFirstNameLastName(person->firstName, person->lastName);
            return;
        }
    }
    if (moreComing)
        return;
    _gotOne = true;
    operation.cancel();
    if (matches.empty())
        completedSearchWithFirstNameLastName(std::nullopt, std::nullopt);
    else
        completedSearchWithFirstNameLastName(matches.back()->firstName, matches.back()->lastName);
}

void LDContactSearchDelegate::completedSearchWithFirstNameLastName(const std::optional<std::string>& firstName,
                                                                   const std::optional<std::string>& lastName) {
    if (!_completionHandler)
        return;
    SysQueue::main()->async([handler = _completionHandler, firstName, lastName] { handler(firstName, lastName); });
}

} // namespace ludora
