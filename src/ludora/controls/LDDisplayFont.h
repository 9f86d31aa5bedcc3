#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace ludora {

/// Keeps the library's display face ("Vellant.ttf" of its bundle) registered for this process while
/// any hold lives. The invite and game detail headers each own one, so the face stays as long as any
/// of them is alive, whichever kind goes first; the theme finds the face by its PostScript name
/// only while it is registered.
class LDDisplayFontHold {
public:
    /// Registers the face when it is the first hold.
    LDDisplayFontHold();
    /// Unregisters the face when it is the last.
    ~LDDisplayFontHold();
    LDDisplayFontHold(const LDDisplayFontHold&) = delete;
    LDDisplayFontHold& operator=(const LDDisplayFontHold&) = delete;

    /// The face's file in the library's bundle, looked up once; none when the bundle has none.
    static const std::optional<std::filesystem::path>& fontURL();
    /// The holds alive now.
    static std::uint32_t count();
};

} // namespace ludora
