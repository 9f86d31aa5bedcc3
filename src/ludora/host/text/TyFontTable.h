#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ludora {

/// Where a face name that the library asks for is found: the one table from names to the
/// installed faces, and back from an installed family to the name it is reported as.
class TyFontTable {
public:
    struct Face {
        std::string_view name;   ///< what callers ask for ("Georgia-Bold")
        std::string_view family; ///< the Fontconfig family that serves it
        int weight;              ///< 400 regular, 700 bold
        bool italic;
        std::string_view fallback; ///< generic family when the face is not installed
        bool needsRegistration;    ///< answers only while a registered file brings the family
    };

    /// The entry for a face name, if the table has one.
    static const Face* faceNamed(std::string_view name);
    /// The system face, plain or bold.
    static const Face& systemFace(bool bold);
    /// The name under which a run in `family` reports its face ("VantorColorEmoji" for the
    /// colour emoji); the family itself when the table does not know it.
    static std::string reportedName(std::string_view family, int weight, bool italic);
    /// Whether Fontconfig has the family installed (or registered) at all.
    static bool familyInstalled(std::string_view family);
};

} // namespace ludora
