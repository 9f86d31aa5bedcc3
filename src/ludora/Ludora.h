#pragma once

// Everything a game uses of the library, in one include. Including it also puts the library's own
// screens in place (the sign-in's alerts, the welcome and achievement banners) before the game's
// first call, so a game has nothing to register.

#include "ludora/multiplayer/LDInvite.h"
#include "ludora/multiplayer/LDMatch.h"
#include "ludora/multiplayer/LDMatchDelegate.h"
#include "ludora/multiplayer/LDMatchRequest.h"
#include "ludora/multiplayer/LDMatchmaker.h"
#include "ludora/multiplayer/LDSession.h"
#include "ludora/multiplayer/LDTurnBasedEventHandler.h"
#include "ludora/multiplayer/LDTurnBasedMatch.h"
#include "ludora/multiplayer/LDTurnBasedParticipant.h"
#include "ludora/multiplayer/LDVoiceChat.h"
#include "ludora/players/LDAchievement.h"
#include "ludora/players/LDAchievementDescription.h"
#include "ludora/players/LDFriendRequest.h"
#include "ludora/players/LDLeaderboard.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/players/LDScore.h"
#include "ludora/screens/LDScreens.h"
#include "ludora/screens/achievements/LDAchievementViewController.h"
#include "ludora/screens/banners/LDNotificationBanner.h"
#include "ludora/screens/compose/LDFriendRequestComposeViewController.h"
#include "ludora/screens/leaderboards/LDLeaderboardViewController.h"
#include "ludora/screens/peerpicker/LDPeerPickerController.h"
#include "ludora/screens/turnbased/LDTurnBasedMatchmakerViewController.h"

namespace ludora::detail {

/// Registers the screens once per program, while it loads; registering makes nothing else.
inline const bool screensInstalled = (LDScreens::install(), true);

} // namespace ludora::detail
