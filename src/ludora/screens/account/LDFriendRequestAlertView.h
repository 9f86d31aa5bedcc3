#pragma once

#include "ludora/host/ui/SysAlertView.h"

#include <optional>
#include <string>

namespace ludora {

class LDPlayer;
class SysImageView;
class SysLabel;

/// Asks for the message of a friend request to one player, whose alias stands beside an avatar
/// area that the alert leaves empty. Button 0 is Cancel, 1 is Send; the creator sets the delegate
/// and reads `request` when Send is pressed. With the tag `LDPlayerFriendRequestAlertTag`, the
/// player itself can be the delegate: it then sends the request on Send.
class LDFriendRequestAlertView : public SysAlertView {
public:
    explicit LDFriendRequestAlertView(Ref<LDPlayer> player);
    void didConstruct() override;

    const Ref<LDPlayer>& player() const { return _player; }
    const Ref<SysImageView>& avatarImageView() const { return _avatarImageView; }
    const Ref<SysLabel>& aliasLabel() const { return _aliasLabel; }
    std::optional<std::string> request() const;
    void setRequest(std::optional<std::string> request);

    /// The host's layout, then room above the message field for the avatar and the alias.
    void layout() override;

    static constexpr double avatarWidth = 56;
    static constexpr double avatarHeight = 75;

private:
    Ref<LDPlayer> _player;
    Ref<SysImageView> _avatarImageView;
    Ref<SysLabel> _aliasLabel;
};

} // namespace ludora
