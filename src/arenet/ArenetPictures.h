#pragma once

// Photos and icons, kept in the database under names made from their bytes:
// a changed picture always gets a new name, so a cached copy never goes stale.

#include "ArenetDatabase.h"

#include <optional>
#include <string>
#include <vector>

namespace ludora::arenet {

struct ArenetPicture {
    std::string contentType; // "image/png" or "image/jpeg"
    std::vector<std::uint8_t> bytes;
};

class ArenetPictures {
public:
    /// "image/png" or "image/jpeg" by the bytes' signature; nothing for anything else.
    static std::optional<std::string> contentTypeOf(const std::vector<std::uint8_t>& bytes);
    /// Stores the picture (once for equal bytes) and answers its name. Call with the database's lock held.
    static std::string store(ArenetDatabase& database, const ArenetPicture& picture);
    static std::optional<ArenetPicture> fetch(ArenetDatabase& database, std::string_view name);
    /// A name as `store` makes them; anything else is refused before the database is asked.
    static bool isPictureName(std::string_view name);
};

} // namespace ludora::arenet
