#pragma once

#include <stdexcept>
#include <string>

namespace ludora {

/// The name of the exception that a bad range raises.
inline constexpr const char* SysRangeException = "SysRangeException";
/// The name of the exception that misuse of an object's own protocol raises.
inline constexpr const char* SysInternalInconsistencyException = "Internal inconsistency";

/// A programming error that the library raises: a name that tells its kind
/// and a reason for the programmer.
class SysException : public std::logic_error {
public:
    SysException(std::string name, std::string reason)
        : std::logic_error(reason)
        , _name(std::move(name))
        , _reason(std::move(reason)) {}

    const std::string& name() const { return _name; }
    const std::string& reason() const { return _reason; }

private:
    std::string _name;
    std::string _reason;
};

} // namespace ludora
