/*
 * Fills a three-line table cell for one turn-based match: when it was last played, a player's name
 * and a message. The factory styles the lines from the theme, and updateLines picks the texts and
 * the pictured player from the match, the player map and the section style. It settles the message
 * first, then the name and player, because style 4 works out its outcome name along with the
 * message.
 */
#include "ludora/screens/turnbased/LDTurnBasedMatchCellContents.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDLog.h"
#include "ludora/core/LDWhenString.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/look/text/LDTextElement.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/multiplayer/LDTurnBasedMatch.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDPlayer.h"

namespace ludora {

namespace {

// An absent highlighted colour reaches the line as null. The baseline step becomes the line's
// vertical offset.
struct LineLook {
    LDThemeFont font;
    LDThemeColor color;
    std::optional<LDThemeColor> highlighted;
    LDThemeColor shadow;
    std::optional<LDThemeColor> highlightedShadow;
    double baselineStep;
};

// The order is that of the line indexes used in updateLines: 0 for the date, 1 for the name, 2 for
// the message. The factory's loop reads exactly three entries.
const LineLook lineLooks[] = {
    {LDThemeFont::infoFont, LDThemeColor::secondaryLabelColor, std::nullopt, LDThemeColor::shadowColor, std::nullopt,
     11},
    {LDThemeFont::boldTitleFont, LDThemeColor::labelColor, std::nullopt, LDThemeColor::shadowColor, std::nullopt, 17},
    {LDThemeFont::boldInfoFont, LDThemeColor::infoTextColor, LDThemeColor::highlightedInfoTextColor,
     LDThemeColor::embossColor, LDThemeColor::highlightedEmbossColor, 15},
};

bool isEmpty(const std::optional<std::string>& text) {
    return !text || text->empty();
}

} // namespace

Ref<LDTurnBasedMatchCellContents>
LDTurnBasedMatchCellContents::turnBasedMatchCellContentWithTheme(const Ref<LDUITheme>& theme) {
    auto view = make<LDTurnBasedMatchCellContents>(3);
    // Without a theme the lines keep their default look, but the insets below still apply.
    if (theme) {
        for (std::size_t i = 0; i < 3; i++) {
            const LineLook& look = lineLooks[i];
            LDTextElement& line = *view->lineAtIndex(i);
            line.setFont(theme->font(look.font));
            line.setColor(theme->color(look.color));
            line.setHighlightedColor(look.highlighted ? theme->color(*look.highlighted) : nullptr);
            line.setShadowColor(theme->color(look.shadow));
            line.setHighlightedShadowColor(look.highlightedShadow ? theme->color(*look.highlightedShadow) : nullptr);
            line.setShadowOffset({0, 1});
            line.setOffset({0, look.baselineStep});
        }
    }
    view->setContentInsets({5, 5, 5, 5});
    view->setImageInsets({1, -2, 0, 0});
    view->setTextInsets({3, 3, 3, 3});
    view->setTheme(theme);
    return view;
}

void LDTurnBasedMatchCellContents::setMatch(Ref<LDTurnBasedMatch> match) {
    // Compares references, not contents: setting the same object again asks for no new layout.
    if (match == _match)
        return;
    _match = std::move(match);
    setNeedsLayout();
}

// Null stands for no map, no ID or an ID not in the map alike; callers supply their own fallback.
Ref<LDPlayer> LDTurnBasedMatchCellContents::playerWithID(const std::optional<std::string>& playerID) const {
    if (!_players || !playerID)
        return nullptr;
    auto found = _players->find(*playerID);
    return found == _players->end() ? nullptr : found->second;
}

void LDTurnBasedMatchCellContents::updateLines() {
    if (!_match)
        return;
    Ref<LDTurnBasedParticipant> current = _match->currentParticipant();
    std::optional<std::string> currentID = current ? current->playerID() : std::nullopt;
    Ref<LDPlayer> currentPlayer = playerWithID(currentID);
    std::optional<std::string> local = LDLocalPlayer::localPlayer()->playerID();
    // The first test matters: two absent IDs compare equal, so a missing participant would
    // otherwise pass for a local player who has no ID.
    bool currentIsLocal = currentID && currentID == local;
    std::optional<std::string> message = _match->message();
    Ref<LDPlayer> shown = LDPlayer::anonymousPlayer();
    std::optional<std::string> name;
    std::string outcome;

    switch (_sectionStyle) {
    case 1:
        // An invitation shows the text sent with it and ignores the match's own message.
        message = current ? current->inviteMessage() : std::nullopt;
        if (isEmpty(message))
            message = LDLocalizedString("TURN_BASED_YOUR_TURN");
        break;
    case 2:
        if (isEmpty(message))
            message = LDLocalizedString("TURN_BASED_YOUR_TURN");
        break;
    case 3:
        if (isEmpty(message))
            message = LDLocalizedString("TURN_BASED_OTHER_TURN_UNKNOWN");
        break;
    case 4: {
        Ref<LDTurnBasedParticipant> featured = _match->firstWinnerOrTiedOrLastLoser();
        std::optional<std::string> featuredID = featured ? featured->playerID() : std::nullopt;
        shown = playerWithID(featuredID);
        // Tested before the display name, so the local player gets the wording for "me" even when
        // the map holds a name for them.
        if (featuredID && featuredID == local) {
            outcome = LDLocalizedString("TURN_BASED_OUTCOME_ME");
        } else if (shown && shown->displayName()) {
            outcome = *shown->displayName();
        } else {
            outcome = LDLocalizedString("TURN_BASED_OUTCOME_ANOTHER_PLAYER");
            // The lookup may have left this null or set it to a player without a name; the
            // anonymous player matches the generic wording.
            shown = LDPlayer::anonymousPlayer();
        }
        if (isEmpty(message))
            message = featured ? std::optional<std::string>(featured->matchOutcomeString()) : std::nullopt;
        break;
    }
    default:
        break;
    }

    // Styles 1 to 3 have a text by now. What remains is style 4 with neither a message nor a
    // featured participant, and unknown styles without a message: style 0 takes the turn wording,
    // style 5 the winner wording.
    if (!message) {
        if (_sectionStyle < 4) {
            if (currentIsLocal)
                message = LDLocalizedString("TURN_BASED_YOUR_TURN");
            else if (currentPlayer)
                message = SysFormat(LDLocalizedString("TURN_BASED_OTHER_TURN_FORMAT"),
                                    currentPlayer->displayName().value_or(""));
            else
                message = LDLocalizedString("TURN_BASED_OTHER_TURN_UNKNOWN");
        } else {
            if (currentIsLocal)
                message = LDLocalizedString("TURN_BASED_YOU_WON");
            else if (currentPlayer)
                message = SysFormat(LDLocalizedString("TURN_BASED_OTHER_WON_FORMAT"),
                                    currentPlayer->displayName().value_or(""));
            else
                message = LDLocalizedString("TURN_BASED_OTHER_WON_UNKNOWN");
        }
    }
    setTextForLine(message, 2);

    std::string played = _match->lastTurnDate()
                             ? SysFormat(LDLocalizedString("TURN_BASED_LAST_PLAYED_FORMAT"),
                                         LDAbsoluteTimeAsWhenString(_match->lastTurnDate()->secondsSince1970))
                             : LDLocalizedString("TURN_BASED_LAST_PLAYED_NO_TURN");

    // An unknown ID changes only the name, so in styles 1 to 3 the picture stays that of the
    // anonymous player set at the start.
    auto showPlayer = [&](const std::optional<std::string>& playerID) {
        if (Ref<LDPlayer> known = playerWithID(playerID)) {
            name = known->displayName();
            shown = known;
        } else {
            name = LDLocalizedString("AUTO_MATCH_PLAYER");
        }
    };
    // The name answers a different question per style: who sent the invitation, who played before,
    // whose turn it is, or who the outcome is about.
    switch (_sectionStyle) {
    case 1:
        showPlayer(current ? current->invitedBy() : std::nullopt);
        break;
    case 2:
        if (Ref<LDTurnBasedParticipant> previous = _match->previousParticipantOrFirstKnownPlayer())
            showPlayer(previous->playerID());
        else
            name = LDLocalizedString("AUTO_MATCH_PLAYER");
        break;
    case 3:
        showPlayer(currentID);
        break;
    case 4:
        name = outcome;
        break;
    default:
        // The cell is still filled, with the anonymous player and no name.
        LD_LOG(LDLogBitError, "bad section style encountered: %d", _sectionStyle);
        break;
    }
    setPlayer(shown);
    setTextForLine(name, 1);
    setTextForLine(played, 0);
}

// Clearing the match makes updateLines return early until a new one is set, and lets setMatch
// accept the same match again as a change.
void LDTurnBasedMatchCellContents::prepareForReuse() {
    _match = nullptr;
    _players = nullptr;
    LDPlayerCellContentView::prepareForReuse();
}

} // namespace ludora
