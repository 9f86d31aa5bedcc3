#include "ludora/tables/LDEmptyTableSection.h"

namespace ludora {

const Ref<LDEmptyTableSection>& LDEmptyTableSection::sharedEmptySection() {
    // Made once, on first use, and never destroyed.
    static const Ref<LDEmptyTableSection>* shared = new Ref<LDEmptyTableSection>(make<LDEmptyTableSection>());
    return *shared;
}

} // namespace ludora
