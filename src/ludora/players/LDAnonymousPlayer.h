#pragma once

#include "ludora/players/LDSpecialPlayer.h"

namespace ludora {

/// The player of a score or participant without identity, "G: ANONYMOUS".
class LDAnonymousPlayer : public LDSpecialPlayer {
public:
    LDAnonymousPlayer();

    bool isAnonymousPlayer() const override { return true; }
    /// The nickname, styled.
    Ref<SysAttributedString> attributedDisplayNameWithIdentifiableName(bool identifiableName) const override;
    /// The localised nickname of anonymous players.
    std::optional<std::string> alias() const override;
    std::optional<std::string> sortName() const override { return alias(); }
    std::optional<std::string> displayNameWithIdentifiableNameQuoteAlias(bool, bool) const override { return alias(); }
};

} // namespace ludora
