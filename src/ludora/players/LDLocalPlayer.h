#pragma once

#include "ludora/core/records/LDFriendRecommendationInternal.h"
#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/players/LDPlayer.h"

#include <set>

namespace ludora {

class LDAddressBook;
class LDAuthenticatePlayerRequest;
class LDFriendRequest;
class LDGameRecommendation;
class LDInvite;
class LDSendFriendRequestDataRequest;
class SysContactPerson;
enum class LDSignInQuestion;
struct SysNotification;

/// The device's signed-in user as the game sees it: one object per process,
/// made on first use. Everything here is called and answers on the main thread;
/// every handler runs on the main queue.
class LDLocalPlayer : public LDPlayer {
public:
    using FriendRecommendationsHandler =
        std::function<void(const std::optional<std::vector<Ref<LDPlayer>>>& players,
                           const std::optional<std::vector<Ref<LDFriendRecommendationInternal>>>& recommendations,
                           const Ref<SysError>& error)>;
    using GameRecommendationsHandler = std::function<void(
        const std::optional<std::vector<Ref<LDGameRecommendation>>>& recommendations, const Ref<SysError>& error)>;
    using FriendRequestsHandler = std::function<void(const std::optional<std::vector<Ref<LDFriendRequest>>>& requests,
                                                     const Ref<SysError>& error)>;
    /// The per-recipient results of a friend request ("player-id-results", "alias-results",
    /// "email-address-results"), and the error naming the recipients that failed.
    using FriendRequestResultsHandler = std::function<void(const SysValue& results, const Ref<SysError>& error)>;

    static Ref<LDLocalPlayer> localPlayer();

    LDLocalPlayer();
    ~LDLocalPlayer() override;
    void didConstruct() override;

    bool isLocalPlayer() const override { return true; }
    std::uint32_t detailPieces() const override { return 31; }

    // Sign-in.
    bool isAuthenticated() const { return _authenticated; }
    /// A sign-in is running and nobody is signed in.
    bool isAuthenticating() const { return !_authenticated && _authenticating; }
    /// Signs in silently with the account that the device holds. Without the service: error 16; signed
    /// in already: no error at once; a sign-in running: error 7, and that one goes on. For games built
    /// against host version 9 or later the handler stays and runs again after each later sign-in.
    void authenticateWithCompletionHandler(ErrorHandler handler);
    /// Signs out at once; the handler learns whether the device's daemon signed out too.
    void signOutWithCompletionHandler(ErrorHandler handler);
    /// Stores the flag and, when asked, posts LDPlayerAuthenticationDidChangeNotificationName (also
    /// when nothing changed).
    void setAuthenticatedPostNotification(bool authenticated, bool post);
    void setAuthenticated(bool authenticated) { setAuthenticatedPostNotification(authenticated, true); }

    // Sign-in variants of the service's own account flows.
    /// A silent sign-in that only reports its outcome: no alert, no banner, no finish.
    void authenticateWithoutLoginWithCompletionHandler(ErrorHandler handler);
    /// Signs in with an account name and password.
    void authenticateExistingAccountPasswordCompletionHandler(const std::string& accountName,
                                                              const std::string& password, ErrorHandler handler);
    /// Asks for an account name and password (the login alert with an editable name).
    void authenticateExistingAccountWithCompletionHandler(ErrorHandler handler);
    /// Asks for the signed-in account's password for a web screen. Only the handler learns the
    /// outcome; the game's sign-in, its flags and its handler are left alone.
    void authenticateCurrentAccountForWebViewWithCompletionHandler(ErrorHandler handler);
    /// Asks again for the signed-in account's password.
    void authenticateCurrentAccountWithCompletionHandler(ErrorHandler handler);
    /// The account screens that authorise an account or change its password.
    void authorizeExistingAccountWithCompletionHandler(ErrorHandler handler);
    void changePasswordForExistingAccountWithCompletionHandler(ErrorHandler handler);

    // The steps of a sign-in, for the account screens and alerts.
    /// The answer of a sign-in with credentials.
    void authenticateRequestCompletedWithError(const Ref<LDAuthenticatePlayerRequest>& request,
                                               const Ref<SysError>& error);
    void finishAuthenticationWithError(const Ref<SysError>& error);
    void abortAuthenticationWithError(const Ref<SysError>& error);
    /// Aborts with error 2.
    void cancelAuthentication();
    /// The user declined to sign in: tells the daemon, then cancels.
    void userCancelledAuthentication();
    /// Sends the login alert's name and password; the answer goes to the step above.
    void authenticateWithUsernamePassword(const std::string& username, const std::string& password);
    /// Starts the silent sign-in again with the stored handler (Retry after a failed connection).
    void retrySignIn();
    /// Abandons a running sign-in and, 1 s later, signs in silently again.
    void applicationWillEnterForeground();

    // The account's record.
    const std::optional<std::string>& accountName() const { return internal()->accountName; }
    bool isUnderage() const { return internal()->underage; }
    bool isFindable() const { return internal()->findable; }
    bool isQuelboAccount() const { return internal()->quelboAccount; }
    void setQuelboAccount(bool value) { internal()->quelboAccount = value; }
    /// "Me", whatever is asked.
    std::optional<std::string> displayNameWithIdentifiableNameQuoteAlias(bool identifiableName,
                                                                         bool quoteAlias) const override;
    /// "Me", styled.
    Ref<SysAttributedString> attributedDisplayNameWithIdentifiableName(bool identifiableName) const override;
    /// The local player is not its own friend.
    bool isFriend() const override { return false; }
    /// Installs the record, then the friends' identifiers.
    void setInternalWithFriends(Ref<LDPlayerInternal> internal, std::optional<std::vector<std::string>> friends);
    void setFriends(std::optional<std::vector<std::string>> friends) override;
    bool isPlayerAFriend(const Ref<LDPlayer>& player) const;
    void addPlayerAsFriend(const Ref<LDPlayer>& player);
    void loadFriendsWithCompletionHandler(IdentifiersHandler handler) {
        loadFriendIDsWithCompletionHandler(std::move(handler));
    }
    /// Signs out and empties the record, keeping the account name.
    void reset();
    /// For tests that share one process: forgets the sign-in's state and handlers without calling
    /// them, stops the running sign-in's request and drops the accepted invite and friend requests,
    /// so that the player is as a fresh process has it once `reset` has run too.
    void resetSignInForTesting();

    // Status, e-mail, photo.
    /// Sends the status without a handler.
    void setStatus(std::optional<std::string> status) override;
    /// Shows the status at once and restores the old one when the change fails. Error 14 when underage.
    void setStatusWithCompletionHandler(std::optional<std::string> status, ErrorHandler handler);
    /// Error 14 when underage; asks for the password again when the service wants it.
    void addEmailWithCompletionHandler(const std::string& address, ErrorHandler handler);
    bool canChangePhoto() const { return !isUnderage(); }
    /// Makes the photo square (at most 512 pixels a side), hands its renderings and the whole photo to
    /// the service, and once the service has it, shows it through the theme's photo sources. Error 14
    /// when underage, and the service's error when it refused the photo; nothing changes then.
    void setPhotoWithCompletionHandler(const Ref<SysImage>& image, ErrorHandler handler);
    /// The profile load without the piece of value 16.
    void loadProfilePiecesWithCompletionHandler(std::uint32_t pieces, ErrorHandler handler) override;
    /// Whether the account has `address` (exact comparison).
    bool hasEmailAddress(const std::string& address) const;
    /// Whether the person of the contacts store has one of the account's addresses.
    bool matchesContactRecord(const SysContactPerson& person) const;

    // Friends and friend requests.
    void loadFriendRecommendationsWithCompletionHandler(FriendRecommendationsHandler handler);
    /// The account name that the device's daemon holds, asked synchronously; none when it holds none.
    static std::optional<std::string> daemonAccountName();
    /// Whether the device's daemon holds a signed-in account, asked synchronously; NO when it cannot be reached.
    static bool hasAuthenticatedAccount();
    /// The name of the store account active on the device, or none.
    static std::optional<std::string> melodexAccountName();
    /// Without an active store account: (none, none) and nothing is sent.
    void loadGameRecommendationsWithCompletionHandler(GameRecommendationsHandler handler);
    void loadFriendRequests(FriendRequestsHandler handler);
    /// The first kept request from `playerID`, if any.
    Ref<LDFriendRequest> friendRequestForPlayerID(const std::string& playerID) const;
    void removeFriendRequestForPlayerID(const std::string& playerID);
    const std::optional<std::vector<Ref<LDFriendRequest>>>& friendRequests() const { return _friendRequests; }
    void removeFriendBlock(const Ref<LDPlayer>& player, ErrorHandler handler);
    void sendFriendRequestToPlayersBlock(const std::optional<std::string>& message,
                                         const std::vector<Ref<LDPlayer>>& players,
                                         FriendRequestResultsHandler handler);
    void sendFriendRequestToAliasesBlock(const std::optional<std::string>& message,
                                         const std::vector<std::string>& aliases, FriendRequestResultsHandler handler);
    void sendFriendRequestToEmailAddressesBlock(const std::optional<std::string>& message,
                                                const std::vector<std::string>& addresses,
                                                FriendRequestResultsHandler handler);
    /// One request to any of the three kinds of recipient; with none, nothing is sent and the handler
    /// is not called.
    void sendFriendRequestToAliasesPlayersEmailAddressesRidBlock(const std::optional<std::string>& message,
                                                                 const std::vector<std::string>& aliases,
                                                                 const std::vector<std::string>& playerIDs,
                                                                 const std::vector<std::string>& addresses,
                                                                 std::optional<std::int64_t> rid,
                                                                 FriendRequestResultsHandler handler);

    // Friend requests to one recipient wait for the user's confirmation.
    void sendFriendRequestToEmailMessageWithCompletionHandler(const std::string& address,
                                                              const std::optional<std::string>& message,
                                                              ErrorHandler handler);
    void sendFriendRequestToAliasMessageWithCompletionHandler(const std::string& alias,
                                                              const std::optional<std::string>& message,
                                                              ErrorHandler handler);
    void sendFriendRequestToPlayerWithMessageWithCompletionHandler(const Ref<LDPlayer>& player,
                                                                   const std::optional<std::string>& message,
                                                                   ErrorHandler handler);
    /// Keeps `request` until the user confirms it, dropping any earlier one unsent, and answers the
    /// number by which the confirmation is answered.
    std::uint64_t alertAndSendFriendRequestDestination(Ref<LDSendFriendRequestDataRequest> request,
                                                       const std::string& destination);
    /// The user's answer to confirmation `confirmation`: the request is sent when `send`. An answer to
    /// a confirmation that a later one replaced does nothing.
    void answerFriendRequestConfirmation(std::uint64_t confirmation, bool send);

    /// The local player's alerts are answered by the sign-in screens, not here: it sends itself nothing.
    void alertViewDidDismissWithButtonIndex(const Ref<SysAlertView>&, int) override {}

    /// When store demo mode is on: answers true (the alert telling so is the account screens').
    bool alertUserInStoreDemoModeEnabled() const;

    /// The address book, made on first use.
    Ref<LDAddressBook> addressBook();
    void setAddressBook(Ref<LDAddressBook> addressBook) { _addressBook = std::move(addressBook); }

    // Plain state.
    bool didAuthenticate() const { return _didAuthenticate; }
    bool shouldShowWelcomeBanner() const { return _shouldShowWelcomeBanner; }
    bool isArenetAuthenticating() const { return _arenetAuthenticating; }
    /// The running question asks for the password of the account that is signed in.
    bool isAuthenticatingCurrentAccount() const { return _authenticatingCurrentAccount; }
    const Ref<LDInvite>& acceptedInvite() const { return _acceptedInvite; }
    void setAcceptedInvite(Ref<LDInvite> invite) { _acceptedInvite = std::move(invite); }
    const Ref<SysError>& authenticateError() const { return _authenticateError; }
    const std::optional<SysDictionary>& authenticateAlertDictionary() const { return _authenticateAlertDictionary; }
    const Ref<LDAuthenticatePlayerRequest>& authenticateRequest() const { return _authenticateRequest; }
    /// A sign-in runs (whether or not a player is signed in).
    bool isSigningIn() const { return _authenticating; }
    /// A password check for a web screen waits for its answer.
    bool hasWebAuthenticationHandler() const { return bool(_webAuthenticationCompletionHandler); }
    const ErrorHandler& authenticationCompletionHandler() const { return _authenticationCompletionHandler; }

private:
    void startSilentSignIn(ErrorHandler handler);
    void silentSignInAnswered(const Ref<LDAuthenticatePlayerRequest>& request, const Ref<SysError>& error);
    void abandonRunningSignIn();
    /// Sends a sign-in with a name and password; the answer goes to authenticateRequestCompletedWithError.
    void sendCredentials(const std::string& username, const std::string& password, bool validatePasswordOnly);
    void showWelcomeBanner();
    void observeDaemonNotices();
    void daemonFetchGameInvite(const SysNotification& notice);
    void daemonFetchTurnBasedEvent(const SysNotification& notice);
    void daemonCancelledGameInvite(const SysNotification& notice);
    void daemonInviteeRespondedToGameInvite(const SysNotification& notice);
    void invalidatedCache(const SysNotification& notice);
    void sendFriendRequest(const Ref<LDSendFriendRequestDataRequest>& request, FriendRequestResultsHandler handler);
    void finishSignIn(const Ref<SysError>& error);
    /// Puts the question to the user; when nothing can ask, ends the sign-in with `error`.
    void askUser(LDSignInQuestion question, const Ref<SysError>& error, bool silentSignIn);
    /// Finishes, signing out first when `abort` and nobody is signed in. The game's silent sign-in
    /// finishes without the web handler.
    void endSignIn(const Ref<SysError>& error, bool abort, bool silentSignIn);

    bool _authenticated = false;
    bool _authenticating = false;
    bool _shouldShowWelcomeBanner = false;
    bool _didAuthenticate = false;
    bool _arenetAuthenticating = false;
    bool _authenticateWasCancelled = false;
    bool _enteringForeground = false;
    bool _authenticatingCurrentAccount = false;
    Ref<LDInvite> _acceptedInvite;
    ErrorHandler _authenticationCompletionHandler;
    ErrorHandler _webAuthenticationCompletionHandler;
    std::set<std::string> _friendTestSet;
    std::optional<std::vector<Ref<LDFriendRequest>>> _friendRequests;
    std::optional<SysDictionary> _authenticateAlertDictionary;
    Ref<SysError> _authenticateError;
    Ref<LDAuthenticatePlayerRequest> _authenticateRequest;
    Ref<LDAddressBook> _addressBook;
    Ref<LDSendFriendRequestDataRequest> _pendingFriendRequest;
    std::uint64_t _friendRequestConfirmation = 0;
    std::vector<SysSubscription> _subscriptions;
};

} // namespace ludora
