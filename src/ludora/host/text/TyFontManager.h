#pragma once

#include "ludora/host/base/SysError.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ludora {

/// Font files registered for this process only. Registering takes effect at once for every
/// thread. Unregistering hides the file's faces from new look-ups, while fonts and layouts
/// already made keep drawing with them.
class TyFontManager {
public:
    /// Registers a TrueType or OpenType file. False, with `error` set, when it is not a font.
    static bool registerFontFile(const std::string& path, Ref<SysError>* error = nullptr);
    /// False when the file was not registered.
    static bool unregisterFontFile(const std::string& path);
    /// Whether a registered file (still registered) brings the family or the PostScript name.
    static bool isRegistered(const std::string& familyOrPostScriptName);
    /// The families of the faces of a registered file.
    static std::vector<std::string> familiesOfFile(const std::string& path);
    /// Changes whenever the set of faces changes; layouts use it to refresh their font maps.
    static std::uint64_t generation();
};

} // namespace ludora
