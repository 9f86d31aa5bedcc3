#pragma once

// The one question that the look asks of the players module: is the running application the service's
// own? Its art and the tilt of its game icons differ. The players module registers the answer; until it
// does, the answer is no.

#include <functional>

namespace ludora {

bool LDIsServiceApplication();
/// Registers the answer (an empty function takes it back). Any thread.
void LDSetServiceApplicationQuery(std::function<bool()> query);

} // namespace ludora
