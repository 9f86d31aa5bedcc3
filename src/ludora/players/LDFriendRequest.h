#pragma once

#include "ludora/core/records/LDFriendRequestInternal.h"

namespace ludora {

/// One friend request that the local player received.
class LDFriendRequest : public SysObject {
public:
    /// A request over `internal`, or over a new empty record.
    explicit LDFriendRequest(Ref<LDFriendRequestInternal> internal = nullptr)
        : _internal(internal ? std::move(internal) : LDFriendRequestInternal::internalRepresentation()) {}

    const Ref<LDFriendRequestInternal>& internal() const { return _internal; }
    void setInternal(Ref<LDFriendRequestInternal> internal) { _internal = std::move(internal); }
    /// The sender.
    const std::optional<std::string>& playerID() const { return _internal->playerID; }
    const std::optional<std::string>& message() const { return _internal->message; }
    const std::optional<SysDate>& date() const { return _internal->date; }
    const std::optional<std::string>& email() const { return _internal->email; }
    /// A number kept for the caller; the library sets nothing.
    std::int32_t status() const { return _status; }
    void setStatus(std::int32_t status) { _status = status; }

    std::string description() const override;

private:
    Ref<LDFriendRequestInternal> _internal;
    std::int32_t _status = 0;
};

} // namespace ludora
