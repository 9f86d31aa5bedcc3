#pragma once

#include "ludora/host/base/SysObject.h"

#include <functional>
#include <optional>
#include <string>

namespace ludora {

/// The clipboard that copy, cut and paste go through. It keeps its text in the process until a
/// window adapter connects it to the system's clipboard with `setStorage`. Main thread only.
class SysPasteboard : public SysObject {
public:
    /// Where the text is kept: `read` answers none when the clipboard holds no text.
    struct Storage {
        std::function<std::optional<std::string>()> read;
        std::function<void(const std::string&)> write;
    };

    /// The one clipboard of the process.
    static Ref<SysPasteboard> generalPasteboard();

    /// The text on the clipboard; none when it holds none.
    std::optional<std::string> string() const;
    void setString(const std::string& text);
    /// Whether `string` would answer some text.
    bool hasString() const { return string().has_value(); }

    /// Replaces where the text is kept; an empty storage (either function missing) puts back the
    /// in-process one, empty.
    void setStorage(Storage storage);

private:
    Storage _storage;
    std::optional<std::string> _local;
};

} // namespace ludora
