#pragma once

namespace ludora {

/// The name of the exception that an invalid argument of the model raises.
inline constexpr const char* LDInvalidArgumentException = "LDInvalidArgumentException";

} // namespace ludora
