#pragma once

#include "ludora/players/LDPlayer.h"

namespace ludora {

/// A stand-in where no real player exists: no names, no friends, no counts. One
/// instance of each kind lives for the whole process.
class LDSpecialPlayer : public LDPlayer {
public:
    using LDPlayer::LDPlayer;

    std::optional<std::string> alias() const override { return std::nullopt; }
    std::optional<std::string> sortName() const override { return std::nullopt; }
    std::optional<std::string> displayNameWithIdentifiableNameQuoteAlias(bool, bool) const override {
        return std::nullopt;
    }
    Ref<SysAttributedString> attributedDisplayNameWithIdentifiableName(bool) const override { return nullptr; }
    bool isFriend() const override { return false; }
    /// Sends nothing; the handler gets no error.
    void loadProfilePiecesWithCompletionHandler(std::uint32_t pieces, ErrorHandler handler) override;
};

} // namespace ludora
