#pragma once

namespace ludora {

/// The name of the exception that an invalid argument of the model raises.
inline constexpr const char* LDInvalidArgumentException = "LDInvalidArgumentException";

/// The name of the exception that a public screen raises when it is shown without being presented modally.
inline constexpr const char* LDInvalidPresentationException = "LDInvalidPresentationException";

} // namespace ludora
