#pragma once

#include "ludora/host/draw/DwImage.h"

#include <string>
#include <vector>

namespace ludora::art {

/// Packs named PNG images into one atlas file: a little-endian index length, the index
/// records (name, zero byte, scale byte, 32-bit length), then each PNG from a 4-byte boundary.
class ArtAtlasWriter {
public:
    /// Adds an image; false when the name is empty, holds a zero byte, was added before, or the
    /// scale is not a whole number from 1 to 255.
    bool add(const std::string& name, const Ref<DwImage>& image);
    /// Adds PNG bytes as they are.
    bool addPNG(const std::string& name, std::string png, int scale);

    std::size_t count() const { return _records.size(); }
    /// The file's bytes.
    std::string bytes() const;
    /// Writes the file atomically (a side file, then a rename). False on failure.
    bool write(const std::string& path) const;

private:
    struct Record {
        std::string name;
        int scale;
        std::string png;
    };
    std::vector<Record> _records;
};

} // namespace ludora::art
