#pragma once

#include "ludora/screens/compose/LDComposeRecipient.h"

namespace ludora {

class LDPlayer;

/// A player of the service as a recipient: its address is the player's alias, taken when it is made.
/// Two player recipients with the same alias are one recipient.
class LDComposePlayerRecipient : public LDComposeRecipient {
public:
    explicit LDComposePlayerRecipient(Ref<LDPlayer> player);
    static Ref<LDComposePlayerRecipient> recipientWithPlayer(Ref<LDPlayer> player) {
        return make<LDComposePlayerRecipient>(std::move(player));
    }
    /// The property a typed player name stands for: instant message.
    static SysContactProperty _recipientContactProperty() { return SysContactProperty::instantMessage; }

    const Ref<LDPlayer>& player() const { return _player; }
    void setPlayer(Ref<LDPlayer> player) { _player = std::move(player); }

    std::optional<std::string> _unformattedAddress() const override { return storedAddress(); }
    std::string address() const override { return storedAddress().value_or(""); }
    std::optional<std::string> uncommentedAddress() const override { return storedAddress(); }
    std::string displayString() const override;
    std::string description() const override;
    bool isEqual(const SysObject& other) const override;

private:
    Ref<LDPlayer> _player;
};

} // namespace ludora
