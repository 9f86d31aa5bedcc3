/*
 * Defines the two trace levels, both zero until something sets them.
 */
#include "ludora/peer/LDSessionTypes.h"

namespace ludora {

std::uint32_t gLDSessionTrace = 0;
std::uint32_t gLDVoiceTrace = 0;

} // namespace ludora
