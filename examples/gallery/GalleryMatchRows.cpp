// The rows of the multiplayer screens: player slots in each invitation state, with their button, and
// turn-based matches in each of the list's groups, each over the table's ground.

#include "Gallery.h"

#include "ludora/core/records/LDPlayerInternal.h"
#include "ludora/core/records/LDTurnBasedMatchInternal.h"
#include "ludora/core/records/LDTurnBasedParticipantInternal.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/multiplayer/LDTurnBasedMatch.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/screens/matchmaker/LDMatchmakerPlayerCellContents.h"
#include "ludora/screens/turnbased/LDTurnBasedMatchCellContents.h"

using namespace ludora;

namespace gallery {

namespace {

// Builds multiplayer rows from records made in memory. slot takes a player row through its
// settings and lays it out, while matchOf turns a list of seats into a match that matchRows hands
// to a row together with a table of players. That table and the seats are tied by player ID, "G:"
// plus the name, so both must spell it alike. This frame serves the ground, the row and the grid's
// height, so a change here resizes them together.
const DwRect rowFrame{0, 0, 300, 61};

/// The row over a strip of the table's ground, with room for the button it puts beside itself.
Ref<SysView> onGround(const Ref<SysView>& row) {
    auto ground = make<SysView>(rowFrame);
    ground->setBackgroundColor(SysColor::colorWithPatternImage(LDUITheme::sharedTheme()->backgroundImage()));
    // The ground starts at zero, so the same rectangle places the row over all of it.
    row->setFrame(rowFrame);
    ground->addSubview(row);
    return ground;
}

Ref<LDPlayer> named(const std::string& alias) {
    auto record = make<LDPlayerInternal>();
    record->playerID = "G:" + alias;
    record->alias = alias;
    return make<LDPlayer>(record);
}

// A null player gives an empty slot. All slots turn on the same three options, so the differences
// come from the player, the status and the confirming flag.
Ref<SysView> slot(const Ref<LDPlayer>& player, LDInviteStatus status, bool confirming = false) {
    auto row = LDMatchmakerPlayerCellContents::matchmakerPlayerContentView();
    Ref<SysView> ground = onGround(row);
    row->setPlayer(player);
    row->setShowsInviteStatus(true);
    row->setShowsInviteButton(true);
    row->setShowsUninviteButton(true);
    row->setInviteStatus(status);
    if (confirming)
        row->inviteButtonPushed();
    row->updateLines();
    row->layoutIfNeeded();
    return ground;
}

Section playerSlots() {
    return {"Player slots", [](double width) {
                Grid grid(width, 310, rowFrame.height());
                grid.add(slot(nullptr, LDInviteStatus::none), "empty slot, invite");
                grid.add(slot(named("Pia"), LDInviteStatus::invited), "invited, spinner, uninvite");
                grid.add(slot(named("Pia"), LDInviteStatus::invited, true), "uninvite asks again");
                grid.add(slot(named("Ben"), LDInviteStatus::connecting), "connecting");
                grid.add(slot(named("Cara"), LDInviteStatus::ready), "ready");
                grid.add(slot(named("Dora"), LDInviteStatus::declined), "declined");
                grid.add(slot(named("Eli"), LDInviteStatus::turnBasedReady), "chosen for a turn-based match");
                // Made apart from slot because it is the friend picker's row, which shows a tick
                // where the slots show invitation buttons.
                auto ticked = LDFriendPickerCellContents::friendPickerContentView();
                Ref<SysView> ground = onGround(ticked);
                ticked->setPlayer(named("Finn"));
                ticked->setShowsSelectionIcon(true);
                ticked->setInviteStatus(LDInviteStatus::selected);
                ticked->layoutIfNeeded();
                grid.add(ground, "friend, ticked");
                return grid.view();
            }};
}

// Each seat is a player ID and a status word, and current is an index into that list. It is not
// checked, so the caller must keep it within the seats.
Ref<LDTurnBasedMatch> matchOf(const std::vector<std::pair<std::string, const char*>>& seats, std::int32_t current,
                              const char* status = "Active") {
    auto record = LDTurnBasedMatchInternal::internalRepresentation();
    record->sessionID = "S";
    record->status = status;
    record->currentParticipant = current;
    // 3600 seconds before now, so the last turn is an hour old whenever the gallery is built.
    record->lastTurnDate = SysDate::now().adding(-3600);
    std::vector<Ref<LDTurnBasedParticipantInternal>> participants;
    for (const auto& [player, word] : seats) {
        auto participant = LDTurnBasedParticipantInternal::internalRepresentation();
        participant->playerID = player;
        participant->status = word;
        // Read before the participant is added, so the first seat gets 0 and the second 1, the
        // same numbers that current counts in.
        participant->order = std::int32_t(participants.size());
        participants.push_back(participant);
    }
    record->participants = participants;
    return make<LDTurnBasedMatch>(record);
}

Section matchRows() {
    return {
        "Turn-based matches", [](double width) {
            // One table shared by all four rows. It holds Pia alone; "G:me" has no entry.
            auto players = std::make_shared<LDTurnBasedPlayers>();
            (*players)["G:Pia"] = named("Pia");
            Grid grid(width, 310, rowFrame.height());
            // Captures the grid and the players by reference, so it must not outlive this
            // function. The row has its players and section style before it gets the match.
            auto add = [&](const Ref<LDTurnBasedMatch>& match, LDTurnBasedSectionStyle style,
                           const std::string& caption) {
                auto row = LDTurnBasedMatchCellContents::turnBasedMatchCellContentWithTheme(LDUITheme::sharedTheme());
                row->setPlayers(players);
                row->setSectionStyle(style);
                row->setMatch(match);
                grid.add(onGround(row), caption);
            };
            // Index 1 makes the invited seat, "G:me", the current one.
            auto invitation = matchOf({{"G:Pia", "Active"}, {"G:me", "Invited"}}, 1);
            // The inviter and the message are filled in on the match's participant before the
            // match is handed to a row.
            invitation->participants()[1]->internal()->invitedBy = "G:Pia";
            invitation->participants()[1]->internal()->inviteMessage = "Best of three?";
            add(invitation, LDTurnBasedSectionStyle::invitations, "invitation");
            // This match and the next have the same seats; only the index differs, 0 for "G:me"
            // and 1 for Pia.
            add(matchOf({{"G:me", "Active"}, {"G:Pia", "Active"}}, 0), LDTurnBasedSectionStyle::yourTurn, "your turn");
            add(matchOf({{"G:me", "Active"}, {"G:Pia", "Active"}}, 1), LDTurnBasedSectionStyle::theirTurn,
                "their turn");
            auto ended = matchOf({{"G:me", "Inactive"}, {"G:Pia", "Inactive"}}, 0, "Complete");
            // The win goes to seat 1, which is Pia; seat 0 is given no outcome here.
            ended->participants()[1]->setMatchOutcome(LDTurnBasedMatchOutcomeWon);
            add(ended, LDTurnBasedSectionStyle::finished, "finished");
            return grid.view();
        }};
}

} // namespace

std::vector<Section> matchRowSections() {
    return {playerSlots(), matchRows()};
}

} // namespace gallery
