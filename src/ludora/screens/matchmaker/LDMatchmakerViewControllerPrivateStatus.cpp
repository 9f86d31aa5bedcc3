// The real-time matchmaker's messages between the screens of one match: the inviter's list of involved
// players and its find-more, cancelled and done messages, merged into an invited screen's rows, and the
// match's connection events, which move rows between connecting, ready and disconnected.

#include "ludora/screens/matchmaker/LDMatchmakerViewControllerPrivate.h"

#include "ludora/core/LDLog.h"
#include "ludora/core/LDPreferences.h"
#include "ludora/core/records/LDPlayerInternal.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/base/SysPropertyList.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/ui/SysBarButtonItem.h"
#include "ludora/multiplayer/LDInvite.h"
#include "ludora/multiplayer/LDInviteDataMessage.h"
#include "ludora/multiplayer/LDMatch.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/screens/matchmaker/LDInviteStatus.h"
#include "ludora/tables/LDTableView.h"

#include <algorithm>

namespace ludora {

namespace {

// Turns the events and messages of a match into changes of the slot rows. The match's callbacks
// pass through onMainQueue, so their row changes happen on the main queue. Connection events go to
// playerConnected and playerDisconnected, which keep row status, _numberAccepted and
// _numberOfInvitesRemaining in step and then call sendStatusUpdate. On an invited screen that list
// arrives in receiveInviteDataFromPlayer, is parsed, waits for the players' profiles to load and
// is merged by updatePlayersUsingStatusInfoAndLoadedPlayers.
constexpr std::int32_t statusOf(LDInviteStatus status) {
    return static_cast<std::int32_t>(status);
}

// Reads a little-endian word byte by byte, so neither alignment nor the device's byte order
// matters: 04 00 00 00 gives 4. The caller must have checked that four bytes are there.
std::uint32_t readWord(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

/// The entry's player identifier: a non-empty text, or none for an entry that is to be skipped. The
/// empty identifier is the shared placeholder's, which no peer may set the status of.
std::optional<std::string> entryPlayerID(const SysValue& entry) {
    // The entry comes from another device and may have any shape, so each type is checked before
    // it is used.
    if (!entry.dictionary())
        return std::nullopt;
    const SysValue* identifier = entry[LDPlayerIDKey];
    if (!identifier || !identifier->string() || identifier->string()->empty())
        return std::nullopt;
    return *identifier->string();
}

// A missing status, or one that is not a number, counts as 0.
std::int32_t entryStatus(const SysValue& entry) {
    const SysValue* status = entry[LDInviteStatusKey];
    return status && status->isNumber() ? static_cast<std::int32_t>(status->int64Value()) : 0;
}

// An alias of the wrong type counts as none, while an empty text is passed on as it is.
std::optional<std::string> entryAlias(const SysValue& entry) {
    const SysValue* alias = entry[LDAliasKey];
    return alias && alias->string() ? std::optional<std::string>(*alias->string()) : std::nullopt;
}

std::string describe(const Ref<LDPlayer>& player) {
    return player ? player->description() : std::string("(null)");
}

std::string describe(const std::vector<Ref<LDPlayer>>& players) {
    std::string text = "(";
    for (std::size_t i = 0; i < players.size(); ++i)
        text += (i ? ", " : "") + describe(players[i]);
    return text + ")";
}

// Writes each path as section-row for the log, so row 3 of section 0 appears as 0-3.
std::string describe(const std::vector<SysIndexPath>& paths) {
    std::string text = "(";
    for (std::size_t i = 0; i < paths.size(); ++i)
        text += (i ? ", " : "") + std::to_string(paths[i].section()) + "-" + std::to_string(paths[i].row());
    return text + ")";
}

/// Hands a call of the match to the main queue. It is dropped there once the screen is gone, has ended,
/// or no longer holds that match.
void onMainQueue(WeakRef<LDMatchmakerViewControllerPrivate> weak, const Ref<LDMatch>& match,
                 std::function<void(LDMatchmakerViewControllerPrivate&)> step) {
    // Held weakly, so that a waiting step does not keep a finished match alive.
    WeakRef<LDMatch> from = match;
    SysQueue::main()->async([weak, from, step = std::move(step)] {
        Ref<LDMatchmakerViewControllerPrivate> me = weak.lock();
        Ref<LDMatch> caller = from.lock();
        // Checked when the step runs, not when it is queued, because the screen may have ended or
        // changed its match in between.
        if (!me || !caller || me->hasEnded() || me->match() != caller)
            return;
        step(*me);
    });
}

} // namespace

// Null without an accepted invite, and also when the inviter has no row at the moment.
Ref<LDPlayer> LDMatchmakerViewControllerPrivate::inviterRow() const {
    if (!_acceptedInvite || !_acceptedInvite->inviter())
        return nullptr;
    return invitedPlayerWithID(*_acceptedInvite->inviter());
}

// False whenever there is no accepted invite or it names no inviter, so callers need not check for
// that first.
bool LDMatchmakerViewControllerPrivate::isFromInviter(const std::string& playerID) const {
    return _acceptedInvite && _acceptedInvite->inviter() && *_acceptedInvite->inviter() == playerID;
}

// Disconnected is the lasting mark of an inviter who cancelled or dropped out; the merge of a late
// status list relies on it.
bool LDMatchmakerViewControllerPrivate::inviterHasLeft(const Ref<LDPlayer>& row) const {
    return !isInviting() && row && row->playerID() && isFromInviter(*row->playerID()) &&
           row->inviteStatus() == statusOf(LDInviteStatus::disconnected);
}

// Looks at the status of the rows, so callers must write the new status before they call it.
void LDMatchmakerViewControllerPrivate::updatePlayButtonForConnections() {
    // During an auto-match Play stays off: a second press would start a second search.
    if (Ref<SysBarButtonItem> play = playButton())
        play->setEnabled(!haveConnectingPlayers() && !_velmixMatching);
}

// Sends nothing until someone has accepted. Callers therefore update _numberAccepted first;
// otherwise the first player to connect would get no list.
void LDMatchmakerViewControllerPrivate::sendStatusUpdate() {
    if (!isInviting() || _hosted || !_match || _numberAccepted == 0)
        return;
    std::vector<LDInvolvedPlayer> involved;
    // Invited screens delete rows that the list does not name, so every occupied slot is sent,
    // whatever its status, and not just the one that changed.
    for (const Ref<LDPlayer>& slot : _invitedFriends)
        if (!isEmptySlot(slot))
            involved.push_back({slot->playerID(), slot->alias(), slot->inviteStatus()});
    // A failed send is not acted on; the next change sends the complete list again.
    Ref<SysError> ignored;
    _match->sendInviteDataError(LDInviteDataMessage::playerStatus(involved), &ignored);
}

void LDMatchmakerViewControllerPrivate::matchDidReceiveDataFromPlayer(const Ref<LDMatch>& match, const SysData& data,
                                                                      const std::string& playerID) {
    // Data and identifier are captured by value because the step runs after this call has
    // returned.
    onMainQueue(
        weakSelf<LDMatchmakerViewControllerPrivate>(), match,
        [data, playerID](LDMatchmakerViewControllerPrivate& me) { me.receiveInviteDataFromPlayer(data, playerID); });
}

void LDMatchmakerViewControllerPrivate::matchPlayerDidChangeState(const Ref<LDMatch>& match,
                                                                  const std::string& playerID,
                                                                  LDMatchPlayerState state) {
    onMainQueue(weakSelf<LDMatchmakerViewControllerPrivate>(), match,
                [playerID, state](LDMatchmakerViewControllerPrivate& me) {
                    // An empty identifier is not looked up, since it would match the placeholder
                    // of an empty slot.
                    Ref<LDPlayer> row = playerID.empty() ? nullptr : me.invitedPlayerWithID(playerID);
                    if (state == LDMatchPlayerStateDisconnected) {
                        if (row)
                            me.playerDisconnected(row);
                    } else if (state == LDMatchPlayerStateConnected) {
                        // A connection without a row raises the alert only while a match request
                        // exists; otherwise it is ignored.
                        if (row)
                            me.playerConnected(row);
                        else if (me.matchRequest())
                            // A device that this screen did not invite joined its match.
                            me.showAlertForTag(unexpectedConnectionAlert);
                    }
                });
}

void LDMatchmakerViewControllerPrivate::matchConnectionWithPlayerFailedWithError(const Ref<LDMatch>& match,
                                                                                 const std::string& playerID,
                                                                                 const Ref<SysError>& error) {
    onMainQueue(weakSelf<LDMatchmakerViewControllerPrivate>(), match,
                [playerID, error](LDMatchmakerViewControllerPrivate& me) {
                    LD_LOG(LDLogBitMatch, "connectionWithPlayerFailed: %@, error = %@", playerID,
                           error ? error->description() : std::string("(null)"));
                    // A failed connection is handled as a disconnect. If the match also reports
                    // the disconnect, playerDisconnected finds the row already marked and does not
                    // count it twice.
                    if (Ref<LDPlayer> row = playerID.empty() ? nullptr : me.invitedPlayerWithID(playerID))
                        me.playerDisconnected(row);
                });
}

// Unlike a failed connection to one player, this ends the whole screen.
void LDMatchmakerViewControllerPrivate::matchDidFailWithError(const Ref<LDMatch>& match, const Ref<SysError>& error) {
    onMainQueue(weakSelf<LDMatchmakerViewControllerPrivate>(), match, [error](LDMatchmakerViewControllerPrivate& me) {
        LD_LOG(LDLogBitMatch, "match didFailWithError %@", error ? error->description() : std::string("(null)"));
        me.finishWithError(error);
    });
}

// Entry point for messages between the screens: four bytes of header, then a body whose form
// depends on the header. The sender must have a row here, or the message is dropped.
void LDMatchmakerViewControllerPrivate::receiveInviteDataFromPlayer(const SysData& data, const std::string& playerID) {
    if (_ended || data.size() < 4 || playerID.empty() || !invitedPlayerWithID(playerID))
        return;
    auto header = static_cast<std::int32_t>(readWord(data.data()));
    LD_LOG(LDLogBitMatch, "header = %d from playerID: %@", header, playerID);
    // The unsigned comparison rejects negative headers as well: -1 becomes 4294967295, far above
    // the highest known type.
    if (static_cast<std::uint32_t>(header) > LDInviteDataMessageTypeComboMatched) {
        LD_LOG(LDLogBitMatch, "unknown header");
        return;
    }
    const std::uint8_t* body = data.data() + 4;
    const std::size_t bodyLength = data.size() - 4;
    const bool inviting = isInviting();
    // The inviter's messages: an invited screen takes them from the inviter alone, so that one invitee
    // cannot rewrite another's rows or start its game.
    const bool inviterMessage = header != LDInviteDataMessageTypeNone && header != LDInviteDataMessageTypeCancelled;
    if (!inviting && inviterMessage && !isFromInviter(playerID))
        return;
    switch (header) {
    case LDInviteDataMessageTypePlayerStatus:
        // An inviting screen ignores such lists, because its own rows are the source of them.
        if (!inviting)
            inviteMessagePlayerStatusFromBytesWithLength(body, bodyLength);
        break;
    case LDInviteDataMessageTypeFindMorePlayers: {
        if (inviting) {
            showAlertForTag(unexpectedConnectionAlert);
            break;
        }
        if (bodyLength < 4)
            break;
        // The inviter's row count, which no real match exceeds.
        std::uint64_t rows =
            std::min<std::uint64_t>(readWord(body), LDPreferences::sharedPreferences()->maxPlayersP2P());
        // With 2 rows here and 4 at the inviter, this runs twice. Rows beyond the inviter's count
        // are not removed.
        while (_invitedFriends.size() < rows)
            addPlayer();
        setupForVelmixMatchmaking();
        break;
    }
    case LDInviteDataMessageTypeFindMoreCancelled:
        if (inviting)
            break;
        // Only empty slots at the end go; the loop stops at the last occupied row, so an empty
        // slot between players stays.
        while (!_invitedFriends.empty() && isEmptySlot(_invitedFriends.back())) {
            std::size_t before = _invitedFriends.size();
            removePlayer();
            // Ends the loop if removePlayer left the list as it was, which would otherwise repeat
            // forever.
            if (_invitedFriends.size() == before)
                break;
        }
        matchmakingDidCancel();
        break;
    case LDInviteDataMessageTypeDone:
        LD_LOG(LDLogBitMatch, "Invitee. No combo");
        finishWithMatch(_match);
        break;
    case LDInviteDataMessageTypeCancelled:
        // The inviter's cancellation ends the invitation, so it gets its own alert, while one from
        // another player only affects that player's row.
        if (!inviting && isFromInviter(playerID)) {
            Ref<LDPlayer> inviter = invitedPlayerWithID(playerID);
            // Marked before the alert: when the link goes down afterwards, playerDisconnected
            // ignores a row that is already disconnected, and no second alert appears.
            inviter->setInviteStatus(statusOf(LDInviteStatus::disconnected));
            updateCellForPlayer(inviter);
            showAlertForTag(inviteCancelledAlert);
        } else {
            playerDisconnected(invitedPlayerWithID(playerID));
        }
        break;
    case LDInviteDataMessageTypeComboMatched:
        if (inviting) {
            showAlertForTag(unexpectedConnectionAlert);
            break;
        }
        if (bodyLength < 4)
            break;
        // The value has to reach the match before finishWithMatch, which closes this screen's
        // part.
        if (_match)
            _match->inviteeComboMatched(static_cast<std::int32_t>(readWord(body)));
        finishWithMatch(_match);
        break;
    default:
        break;
    }
}

void LDMatchmakerViewControllerPrivate::inviteMessagePlayerStatusFromBytesWithLength(const std::uint8_t* bytes,
                                                                                     std::size_t length) {
    SysData body(bytes, length);
    // Both property list encodings are accepted, binary first and XML when that fails.
    std::optional<SysValue> value = SysPropertyList::valueFromData(body, SysPropertyList::Format::Binary);
    if (!value)
        value = SysPropertyList::valueFromData(body, SysPropertyList::Format::XML);
    const SysValue* list = value && value->dictionary() ? (*value)[LDInvolvedPlayersKey] : nullptr;
    // An unreadable or empty list changes nothing. Merging it would delete all rows, since none
    // would be named.
    if (!list || !list->array() || list->array()->empty())
        return;
    // Entries that are no dictionary or name no player are left out of everything below.
    SysArray entries;
    std::vector<std::string> identifiers;
    for (const SysValue& entry : *list->array())
        if (std::optional<std::string> identifier = entryPlayerID(entry)) {
            entries.push_back(entry);
            identifiers.push_back(*identifier);
        }
    LD_LOG(LDLogBitMatch, "playerInfos = %@", *list);
    LD_LOG(LDLogBitMatch, "_invitedFriends = %@", describe(_invitedFriends));
    WeakRef<LDMatchmakerViewControllerPrivate> weak = self<LDMatchmakerViewControllerPrivate>();
    LDPlayer::loadPlayersForIdentifiersWithPiecesWithCompletionHandler(
        identifiers, 6,
        [weak, entries](const std::optional<std::vector<Ref<LDPlayer>>>& players, const Ref<SysError>&) {
            Ref<LDMatchmakerViewControllerPrivate> me = weak.lock();
            if (!me || me->_ended)
                return;
            me->updatePlayersUsingStatusInfoAndLoadedPlayers(entries, players.value_or(std::vector<Ref<LDPlayer>>{}));
        });
}

// Merges in three steps: match the present rows against the list, append listed players without a
// row, then animate the difference. With rows A, B and an empty slot and a list of A and C, rows 1
// and 2 are deleted, A stays and C is inserted at row 1.
void LDMatchmakerViewControllerPrivate::updatePlayersUsingStatusInfoAndLoadedPlayers(
    const SysArray& entries, const std::vector<Ref<LDPlayer>>& loadedPlayers) {
    // If the list names a player twice, the first entry counts.
    auto entryFor = [&](const std::string& identifier) -> const SysValue* {
        for (const SysValue& entry : entries)
            if (entryPlayerID(entry) == identifier)
                return &entry;
        return nullptr;
    };

    std::vector<SysIndexPath> deleted;
    std::vector<Ref<LDPlayer>> kept;
    for (std::size_t row = 0; row < _invitedFriends.size(); ++row) {
        const Ref<LDPlayer>& slot = _invitedFriends[row];
        // Empty slots match no entry, so the merge removes them all.
        const SysValue* entry = isEmptySlot(slot) ? nullptr : entryFor(slot->playerID().value_or(std::string()));
        if (!entry) {
            LD_LOG(LDLogBitMatch, "did not find player %@, will be deleted", describe(slot));
            // This is the row's index before the change, while the inserted ones below are indexes
            // after it.
            deleted.push_back(SysIndexPath::forRowInSection(row, slotSection));
            continue;
        }
        std::int32_t status = entryStatus(*entry);
        LD_LOG(LDLogBitMatch, "found existing player %@, set invite status to %d", describe(slot), status);
        kept.push_back(slot);
        // A list whose players were still loading when the inviter cancelled or left still names the
        // inviter as ready; its row stays disconnected, or the link going down afterwards would read as
        // a second ending and replace the alert already shown.
        if (inviterHasLeft(slot))
            continue;
        if (slot->inviteStatus() != status) {
            slot->setInviteStatus(status);
            updateCellForPlayer(slot);
        }
    }
    // Replaced only after the loop, which still holds references into the old list.
    _invitedFriends = std::move(kept);

    // Ranks are loaded if there are none yet or if a player was added; a mere change of status
    // does not need them.
    bool ranksDue = !_ranks;
    std::vector<SysIndexPath> inserted;
    std::optional<std::string> localID = LDLocalPlayer::localPlayer()->playerID();
    for (const SysValue& entry : entries) {
        // Holds a value because entries without an identifier were filtered out before loading.
        std::string identifier = *entryPlayerID(entry);
        // The local player gets no new row from the list. The lookup includes rows appended in
        // this loop, so a repeated entry adds nothing.
        if (identifier == localID || invitedPlayerWithID(identifier))
            continue;
        // A player who came back as unknown is treated like one that did not load.
        auto loaded = std::find_if(loadedPlayers.begin(), loadedPlayers.end(), [&](const Ref<LDPlayer>& player) {
            return player && !player->isUnknownPlayer() && player->playerID() == identifier;
        });
        Ref<LDPlayer> player;
        if (loaded != loadedPlayers.end()) {
            player = *loaded;
        } else {
            // The profile could not be loaded: the list's own identifier and alias stand in.
            auto record = make<LDPlayerInternal>();
            record->playerID = identifier;
            record->alias = entryAlias(entry);
            player = make<LDPlayer>(record);
        }
        player->setInviteStatus(entryStatus(entry));
        _invitedFriends.push_back(player);
        // Taken after the append, so with one row kept the first new player is row 1.
        std::size_t row = _invitedFriends.size() - 1;
        inserted.push_back(SysIndexPath::forRowInSection(row, slotSection));
        LD_LOG(LDLogBitMatch, "insert player %@ at row %d", describe(player), row);
        ranksDue = true;
    }
    LD_LOG(LDLogBitMatch, "after update _invitedFriends = %@", describe(_invitedFriends));
    LD_LOG(LDLogBitMatch, "delete indexes = %@", describe(deleted));
    LD_LOG(LDLogBitMatch, "insert indexes = %@", describe(inserted));

    // Without a loaded view only the list changes, and there is no table to animate.
    if (!deleted.empty() || !inserted.empty())
        if (Ref<SysTableView> table = isViewLoaded() ? tableView() : nullptr) {
            // Deletions and insertions go into one batch, because the list already holds the final
            // rows and no state in between exists for the table to show.
            table->beginUpdates();
            if (!deleted.empty())
                table->deleteRowsAtIndexPathsWithRowAnimation(deleted, SysTableViewRowAnimation::fade);
            if (!inserted.empty())
                table->insertRowsAtIndexPathsWithRowAnimation(inserted, SysTableViewRowAnimation::fade);
            table->endUpdates();
        }
    if (ranksDue)
        loadRanks();
}

// Moves a row to ready and counts it as accepted.
void LDMatchmakerViewControllerPrivate::playerConnected(const Ref<LDPlayer>& player) {
    if (!player)
        return;
    std::int32_t status = player->inviteStatus();
    // A repeated event for a row that is already ready stops here, so _numberAccepted counts each
    // connection once.
    if (status != statusOf(LDInviteStatus::invited) && status != statusOf(LDInviteStatus::connecting))
        return;
    // Raised before sendStatusUpdate, which stays silent at 0.
    ++_numberAccepted;
    player->setInviteStatus(statusOf(LDInviteStatus::ready));
    updateCellForPlayer(player);
    updatePlayButtonForConnections();
    sendStatusUpdate();
}

// Takes a connecting or ready row to disconnected and gives its invitation back. A row in another
// state is left alone, so calling it twice has no further effect.
void LDMatchmakerViewControllerPrivate::playerDisconnected(const Ref<LDPlayer>& player) {
    if (!player || isEmptySlot(player))
        return;
    std::int32_t status = player->inviteStatus();
    if (status != statusOf(LDInviteStatus::connecting) && status != statusOf(LDInviteStatus::ready))
        return;
    // Both states had used up an invitation, but only a ready row was counted as accepted. With 2
    // left and 1 accepted, losing a connecting player gives 3 and 1, losing the ready one 3 and 0.
    ++_numberOfInvitesRemaining;
    if (status == statusOf(LDInviteStatus::ready))
        --_numberAccepted;
    player->setInviteStatus(statusOf(LDInviteStatus::disconnected));
    updateCellForPlayer(player);
    // Follows the counters and the status, from which the buttons and the waiting time are worked
    // out.
    updateAddRemovePlayerButtons();
    updatePlayButtonForConnections();
    sendStatusUpdate();
    // The player can be chosen again. The comparison goes by identifier, so another object for the
    // same player does not lead to a double entry.
    if (_friendPlayers && std::none_of(_friendPlayers->begin(), _friendPlayers->end(), [&](const Ref<LDPlayer>& known) {
            return known->playerID() == player->playerID();
        })) {
        _friendPlayers->push_back(player);
        // The new entry was put at the end, so the order is restored here.
        std::sort(_friendPlayers->begin(), _friendPlayers->end(),
                  [](const Ref<LDPlayer>& a, const Ref<LDPlayer>& b) { return compareMatchmakerPlayers(a, b); });
    }
    // Without the inviter the invitation is over, so an alert appears and the row stays
    // disconnected. Any other player's row is scheduled to become an empty slot.
    if (!isInviting() && player->playerID() && isFromInviter(*player->playerID()))
        showAlertForTag(inviterDisconnectedAlert);
    else
        scheduleRevertToEmptyPlayer(player);
}

} // namespace ludora
