#pragma once

#include "ludora/core/records/LDGameInternal.h"
#include "ludora/host/base/SysError.h"
#include "ludora/host/store/SysStoreItem.h"
#include "ludora/players/LDGameInfo.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

class LDBrush;
class LDGameMatch;
class LDImageSource;
class LDLoadStoreItemContext;
class SysImage;

/// How a game's icon is shown.
enum class LDGameIconStyle : std::int32_t {
    ListWithShine = 0, // the list icon, with shine unless the game's icon is prerendered
    List = 1,
    Detail = 2,
    DetailFlipped = 3, // the detail icon mirrored left to right
};

/// A game known to the service. Its record names it to every request; the
/// running application's own game is `currentGame`.
class LDGame : public SysObject {
public:
    using ErrorHandler = std::function<void(const Ref<SysError>& error)>;
    /// None when the answer held no matches.
    using MatchesHandler =
        std::function<void(const std::optional<std::vector<Ref<LDGameMatch>>>& matches, const Ref<SysError>& error)>;
    using IconHandler = std::function<void(const Ref<SysImage>& image, const Ref<SysError>& error)>;
    using ImageHandler = std::function<void(const Ref<SysImage>& image)>;
    using StoreItemHandler = std::function<void(const Ref<SysStoreItem>& item, const Ref<SysError>& error)>;
    /// Nothing on failure; the items found (perhaps none) otherwise.
    using StoreItemsHandler =
        std::function<void(const std::optional<std::vector<Ref<SysStoreItem>>>& items, const Ref<SysError>& error)>;

    /// A game over `internal`, or over an empty record.
    explicit LDGame(Ref<LDGameInternal> internal = nullptr);
    ~LDGame() override;

    /// The running application's game, made once per process from its bundle.
    /// Main thread: sign-in replaces its record there.
    static Ref<LDGame> currentGame();
    /// Whether the running application is the service's own.
    static bool isArenet();
    /// Gives each game the service's newest record of it. The handler runs once, on the main queue.
    static void updateGamesWithCompletionHandler(const std::vector<Ref<LDGame>>& games, ErrorHandler handler);
    /// Looks up the games' items in the store, afresh. The handler runs once, on the main queue.
    static void loadStoreItemsForGamesWithCompletionHandler(const std::vector<Ref<LDGame>>& games,
                                                            StoreItemsHandler handler);
    /// Forgets the device's history of the game with `bundleIdentifier`; needs nobody signed in.
    /// The handler, when given, runs on the main queue.
    static void removeHistoryForGameWithBundleIdentifierCompletionHandler(const std::string& bundleIdentifier,
                                                                          ErrorHandler handler);

    const Ref<LDGameInternal>& internal() const { return _internal; }
    /// The record as it is now, for a reader off the main thread (a request building its body), where
    /// the main thread may be replacing it.
    Ref<LDGameInternal> internalSnapshot() const;
    void setInternal(Ref<LDGameInternal> internal);

    const std::optional<std::string>& bundleIdentifier() const { return _internal->bundleIdentifier; }
    const std::optional<std::string>& bundleVersion() const { return _internal->bundleVersion; }
    const std::optional<std::string>& name() const { return _internal->name; }
    const std::optional<std::string>& defaultCategory() const { return _internal->defaultCategory; }
    const std::optional<std::int64_t>& tolvID() const { return _internal->tolvID; }
    const std::optional<std::int64_t>& externalVersion() const { return _internal->externalVersion; }
    bool isPrerendered() const { return _internal->prerendered; }
    const std::optional<SysDictionary>& icons() const { return _internal->icons; }

    /// "bundle-id", "bundle-version", "tolv-id", "external-version": how requests name the game.
    /// Safe off the main thread.
    SysDictionary gameDescriptor() const { return internalSnapshot()->serverRepresentation(); }
    const std::optional<std::string>& cacheKey() const { return bundleIdentifier(); }
    /// Safe off the main thread.
    LDGameInfo gameInfo() const;

    /// The URL text of the icon in `style` for this device, when the record has one.
    std::optional<std::string> _imageURLForIconStyle(LDGameIconStyle style) const;
    /// The shared theme's source for icons in `style`; none for a style that is not one of the four.
    Ref<LDImageSource> imageSourceForIconStyle(LDGameIconStyle style) const;
    /// The icon in `style` when it is at hand, in memory or on disk; none otherwise.
    Ref<SysImage> cachedIconForStyle(LDGameIconStyle style) const;
    /// Calls `handler` at once with the icon at hand, or with the source's default image while the icon
    /// loads, and once more with the loaded icon. Nothing for a style without a source.
    void loadIconForStyleWithCompletionHandler(LDGameIconStyle style, IconHandler handler);
    /// The icon in `style` drawn with `brush`: the rendering at hand or the default at once, and a
    /// loaded rendering to `handler`, when given.
    Ref<SysImage> loadAndRenderIconForStyleWithImageBrushCompletionHandler(LDGameIconStyle style,
                                                                           const Ref<LDBrush>& brush,
                                                                           ImageHandler handler);
    /// The icon shown for a game without one: the list icons share the list source's default, the
    /// detail icons a translucent square of the detail size. Each made once per process.
    static Ref<SysImage> defaultGameIconWithStyle(LDGameIconStyle style);

    const Ref<SysStoreItem>& storeItem() const { return _storeItem; }
    void setStoreItem(Ref<SysStoreItem> item) { _storeItem = std::move(item); }
    bool isSandboxed() const { return _sandboxed; }
    void setSandboxed(bool sandboxed) { _sandboxed = sandboxed; }
    /// The store look-up under way for this game, if any.
    const Ref<LDLoadStoreItemContext>& storeItemLoadContext() const { return _storeItemLoadContext; }

    /// The game's store item: the one at hand while it has not expired, else a
    /// new look-up that calls, once it ends, every handler given meanwhile, the
    /// latest first. Each handler runs on the main queue.
    void loadStoreItemWithCompletionHandler(StoreItemHandler handler);

    /// The friends who recently played this game, as matches in it. The handler runs on the main queue.
    void loadRecentFriendPlayersWithCompletionHandler(MatchesHandler handler);

    /// Whether the device has the game installed.
    bool isInstalled() const;
    /// Whether the device is downloading the game.
    bool isDownloading() const;

    /// Equal to a game with the same bundle identifier.
    bool isEqual(const SysObject& other) const override;
    std::size_t hash() const override { return _internal->hash(); }
    std::string description() const override;

private:
    void finishStoreItemLoad(const std::optional<std::vector<Ref<SysStoreItem>>>& items, const Ref<SysError>& error);

    Ref<LDGameInternal> _internal; // replaced on the main thread only, under the lock
    mutable std::mutex _internalLock;
    Ref<SysStoreItem> _storeItem;
    bool _sandboxed = false;
    Ref<LDLoadStoreItemContext> _storeItemLoadContext;
    std::vector<StoreItemHandler> _storeItemHandlers; // of the look-up under way, in call order
};

/// The bundle identifier of the service's own application.
inline constexpr const char* LDArenetBundleIdentifier = "org.ludora.Arenet";

} // namespace ludora
