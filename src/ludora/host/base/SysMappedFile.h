#pragma once

#include "ludora/host/base/SysObject.h"

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace ludora {

/// A file mapped into memory read-only, for as long as the object lives. The bytes are never
/// copied; a file that cannot be opened or mapped, or is empty, gives no bytes.
class SysMappedFile : public SysObject {
public:
    explicit SysMappedFile(const std::filesystem::path& path);
    ~SysMappedFile() override;

    std::string_view bytes() const { return {static_cast<const char*>(_address), _length}; }
    std::size_t length() const { return _length; }
    bool isMapped() const { return _address != nullptr; }

private:
    void* _address = nullptr;
    std::size_t _length = 0;
};

} // namespace ludora
