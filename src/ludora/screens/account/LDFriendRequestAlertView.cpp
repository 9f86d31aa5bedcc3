/*
 * Builds a Cancel/Send alert for writing to a player, adding an alias label, an image view without
 * a picture and one message field to the host's alert. The constructor stores the player and
 * passes on the alert's texts; didConstruct creates the subviews, and layout arranges them around
 * the field. The message lives in the text field itself, so request and setRequest go straight to
 * it and keep no copy.
 */
#include "ludora/screens/account/LDFriendRequestAlertView.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/text/SysFont.h"
#include "ludora/host/ui/SysImageView.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysTextField.h"
#include "ludora/players/LDPlayer.h"

namespace ludora {

namespace {

/// The gap between the avatar's bottom and the message field.
constexpr double avatarGap = 8;
// The gap between the avatar's right edge and the alias.
constexpr double aliasGap = 12;

} // namespace

LDFriendRequestAlertView::LDFriendRequestAlertView(Ref<LDPlayer> player)
    : SysAlertView(LDLocalizedString("SEND_FRIEND_REQUEST"), std::nullopt, {}, LDLocalizedString("CANCEL_BUTTON"),
                   {LDLocalizedString("SEND_BUTTON")})
    , _player(std::move(player)) {}

void LDFriendRequestAlertView::didConstruct() {
    SysAlertView::didConstruct();
    _aliasLabel = make<SysLabel>();
    _aliasLabel->setOpaque(false);
    _aliasLabel->setBackgroundColor(nullptr);
    _aliasLabel->setTextAlignment(SysTextAlignment::left);
    _aliasLabel->setNumberOfLines(0);
    _aliasLabel->setContentMode(SysViewContentMode::redraw);
    _aliasLabel->setLineBreakMode(TyLineBreakMode::truncateTail);
    _aliasLabel->setFont(SysFont::boldSystemFontOfSize(18));
    _aliasLabel->setTextColor(SysColor::whiteColor());
    _aliasLabel->setShadowColor(SysColor::blackColor());
    _aliasLabel->setShadowOffset({0, -1});
    addSubview(_aliasLabel);
    _aliasLabel->setText(_player ? _player->alias() : std::nullopt);

    _avatarImageView = make<SysImageView>();
    _avatarImageView->setFrame({0, 0, avatarWidth, avatarHeight});
    addSubview(_avatarImageView);

    Ref<SysTextField> message = addTextFieldWithValueLabel(std::nullopt, LDLocalizedString("MESSAGE_PLACEHOLDER"));
    message->setAutocapitalizationType(SysTextAutocapitalizationType::sentences);
}

std::optional<std::string> LDFriendRequestAlertView::request() const {
    Ref<SysTextField> field = textFieldAtIndex(0);
    return field ? field->text() : std::nullopt;
}

void LDFriendRequestAlertView::setRequest(std::optional<std::string> request) {
    if (Ref<SysTextField> field = textFieldAtIndex(0))
        field->setText(std::move(request));
}

void LDFriendRequestAlertView::layout() {
    SysAlertView::layout();
    // The host's layout has to run first, because the growth and the shifts below are added to the
    // frames it set.
    DwRect f = frame();
    setFrame({f.origin.x, f.origin.y, f.width(), f.height() + avatarHeight});
    // Labels stay where they are and everything else goes down by 75, so a field at y 90 ends up
    // at 165. The image view is moved too, but gets its real place from the field further down.
    for (const Ref<SysView>& view : subviews()) {
        if (std::dynamic_pointer_cast<SysLabel>(view))
            continue;
        DwRect moved = view->frame();
        moved.origin.y += avatarHeight;
        view->setFrame(moved);
    }
    Ref<SysTextField> field = textFieldAtIndex(0);
    if (!field)
        return;
    DwRect fieldFrame = field->frame();
    DwRect avatar = _avatarImageView->frame();
    // With the field at (12, 165), the avatar's top is 165 - 75 - 8 = 82 and its bottom 157.
    _avatarImageView->setFrame(
        {fieldFrame.minX(), fieldFrame.minY() - avatarHeight - avatarGap, avatar.width(), avatar.height()});
    // A long alias wraps at the message field's right edge.
    double x = _avatarImageView->frame().maxX() + aliasGap;
    // For a field from x 12 to 272 the avatar ends at 68 and the alias starts at 80, leaving it
    // 192. The lower bound of 0 covers a field too narrow for avatar and gap.
    double width = std::max(0.0, fieldFrame.maxX() - x);
    DwSize size = _aliasLabel->sizeThatFits({width, 0});
    _aliasLabel->setFrame({x, _avatarImageView->frame().minY(), std::min(size.width, width), size.height});
}

} // namespace ludora
