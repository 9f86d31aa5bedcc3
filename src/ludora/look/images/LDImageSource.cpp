/*
 * Finds, loads, renders and stores pictures by identifier, with a memory cache in front of PNG
 * files. A lookup tries memory, then the file, and on a miss returns the default picture and
 * starts a load. The loaded picture is rendered and written on a global queue, then put in memory
 * and handed over on the main queue. Memory keys and file paths are both built from the identifier
 * and one file name function, so lookup, store and removal meet at the same entries.
 */
#include "ludora/look/images/LDImageSource.h"

#include "ludora/core/LDCaching.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDLog.h"
#include "ludora/host/base/SysFileManager.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/base/SysURL.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/look/brushes/LDImageBrush.h"
#include "ludora/look/images/LDImageAdditions.h"

#include <filesystem>

namespace ludora {

namespace {

// arenad's notice of stale caches, and its key for the addresses of changed pictures (the players module
// posts the same names).
constexpr const char* kInvalidatedCacheNotification = "LDInvalidatedCacheNotificationName";
constexpr const char* kPhotosChangedKey = "LDPhotosChangedKey";

} // namespace

LDImageSource::LDImageSource(std::string name, Ref<LDBrush> brush)
    : _cache(sharedCache())
    , _name(std::move(name))
    , _imageBrush(std::move(brush)) {}

void LDImageSource::didConstruct() {
    // The source owns this subscription, so a strong reference in the observer would keep the
    // source alive through its own member.
    WeakRef<LDImageSource> weak = weakSelf<LDImageSource>();
    _invalidation = SysNotificationCenter::defaultCenter().addObserver(
        kInvalidatedCacheNotification, nullptr, [weak](const SysNotification& notification) {
            if (auto source = weak.lock())
                source->didReceiveCacheInvalidation(notification);
        });
}

const Ref<SysCache>& LDImageSource::sharedCache() {
    // The pointer is never deleted, so the cache stays usable while other static objects are
    // destroyed at exit.
    static auto* cache = [] {
        std::string identifier = LDLudoraBundle() ? LDLudoraBundle()->bundleIdentifier() : std::string();
        auto* made =
            new Ref<SysCache>(make<SysCache>((identifier.empty() ? "net.ludora.Ludora" : identifier) + ".imagecache"));
        (*made)->setTotalCostLimit(1048576);
        return made;
    }();
    return *cache;
}

void LDImageSource::clearCache() {
    sharedCache()->removeAllObjects();
}

std::optional<std::string> LDImageSource::cacheDirectoryForImageID(const std::optional<std::string>& identifier) {
    if (!identifier)
        return std::nullopt;
    return LDImageCacheRoot(*identifier);
}

// Only a brush passed per call adds its identification; the source's own brush affects nothing but
// the scale suffix. Sources with different brushes therefore need different names, or they share
// files and memory entries. A source named "cover" whose own brush has scale 3 gives
// "cover@2x~corvo.png" off the pad. A change to this scheme orphans the files already on disk.
std::string LDImageSource::fileNameWithIdentifierForImageBrush(const Ref<LDBrush>& brush) const {
    std::string fileName = _name;
    if (brush) {
        auto* identification = dynamic_cast<const LDBrushIdentification*>(brush.get());
        fileName += "-" + (identification ? identification->renderedImageIdentifier() : brush->className());
    }
    const Ref<LDBrush>& used = brush ? brush : _imageBrush;
    double scale = used ? used->scaleForInput(SysValue()) : 0;
    if (scale >= 2)
        fileName += "@2x";
    fileName += SysScreen::isPad() ? "~slatea" : "~corvo";
    return SysFileManager::fileNameWithinLimit(fileName + ".png");
}

// Counts square points, not pixels or bytes: a picture of 100 by 50 points costs 5000 at any
// scale, so the limit of 1048576 has room for about 209 of them.
std::size_t LDImageSource::cacheCostForImage(const Ref<SysImage>& image) {
    if (!image)
        return 0;
    DwSize size = image->size();
    return static_cast<std::size_t>(size.width * size.height);
}

// Used for reading and removing; the store joins the same folder and file name itself, so the two
// must change together.
std::string LDImageSource::pathFor(const std::string& identifier, const std::string& fileName) const {
    return (std::filesystem::path(LDImageCacheRoot(identifier)) / fileName).string();
}

Ref<SysImage> LDImageSource::renderedImageWithImageBrush(const Ref<SysImage>& image, const Ref<LDBrush>& brush) const {
    const Ref<LDBrush>& used = brush ? brush : _imageBrush;
    if (!used)
        return image;
    return LDImageBrush::renderedImageWithImageBrush(image, used);
}

Ref<SysImage> LDImageSource::defaultImageWithImageBrush(const Ref<LDBrush>& brush) {
    // The rendering replaces the default picture, and the flag keeps it from being rendered again
    // on the next call. Later calls get this rendering whatever brush they pass, and a default
    // picture set afterwards is returned as it is until the flag is reset.
    if (_shouldRenderDefaultImageWithBrush && !_didRenderDefaultImageWithBrush) {
        _defaultImage = renderedImageWithImageBrush(_defaultImage, brush);
        _didRenderDefaultImageWithBrush = true;
    }
    return _defaultImage;
}

bool LDImageSource::imageNeedsRefreshImageBrush(const Ref<SysImage>& image, const Ref<LDBrush>& brush) {
    // A null image also counts as the placeholder when the default picture is null.
    return image == defaultImageWithImageBrush(brush);
}

Ref<SysImage> LDImageSource::imageForIdentifierWithCompletionHandler(const std::optional<std::string>& identifier,
                                                                     Handler handler) {
    return imageForIdentifierImageBrushWithCompletionHandler(identifier, nullptr, std::move(handler));
}

Ref<SysImage>
LDImageSource::imageForIdentifierImageBrushWithCompletionHandler(const std::optional<std::string>& identifier,
                                                                 const Ref<LDBrush>& brush, Handler handler) {
    // Fetched before the cache is tried, so even a call that ends in a hit can be the one whose
    // brush renders the default picture.
    Ref<SysImage> placeholder = defaultImageWithImageBrush(brush);
    if (!identifier) {
        // Queued rather than called directly, so the handler does not run inside this call.
        if (handler)
            SysQueue::main()->async([handler = std::move(handler), placeholder] { handler(placeholder); });
        return placeholder;
    }
    // On a hit the handler is dropped uncalled: the returned picture is the whole answer.
    if (auto cached = cachedImageForIdentifierImageBrush(*identifier, brush))
        return cached;
    loadImageForIdentifierImageBrushWithCompletionHandler(*identifier, brush, std::move(handler));
    return placeholder;
}

Ref<SysImage> LDImageSource::cachedImageForIdentifierImageBrush(const std::string& identifier,
                                                                const Ref<LDBrush>& brush) {
    std::string fileName = fileNameWithIdentifierForImageBrush(brush);
    std::string key = identifier + fileName;
    if (auto image = _cache->objectForKey<SysImage>(key))
        return image;
    // The file is read on the calling thread; a picture found there goes into memory, so the next
    // lookup stops above.
    std::string path = pathFor(identifier, fileName);
    auto image = SysImage::imageWithContentsOfFile(path);
    if (image)
        _cache->setObjectForKey(image, key, cacheCostForImage(image));
    else if (std::error_code ignored; std::filesystem::exists(path, ignored))
        // A damaged file counts as a miss: the load that follows writes a sound one over it.
        LD_LOG(LDLogBitError, "the rendered image could not be read: %@", path);
    return image;
}

void LDImageSource::loadRawImageForImageIDWithCompletionHandler(const std::string& identifier, Handler handler) {
    _ldloadRemoteImageForURLWithCompletionHandler(SysURL::parse(identifier), std::move(handler));
}

void LDImageSource::loadImageForIdentifierImageBrushWithCompletionHandler(const std::string& identifier,
                                                                          const Ref<LDBrush>& brush, Handler handler) {
    // The load holds the source and the brush until it has delivered: nothing else may be holding them.
    auto source = self<LDImageSource>();
    loadRawImageForImageIDWithCompletionHandler(
        identifier, [source, identifier, brush, handler = std::move(handler)](const Ref<SysImage>& image) mutable {
            // A failed load stores nothing, so the next lookup for this identifier starts a new
            // load.
            if (!image) {
                LD_LOG(LDLogBitCache, "no image received for identifier:%@", identifier);
                if (handler)
                    handler(source->defaultImageWithImageBrush(brush));
                return;
            }
            // The answer arrives on the main queue; rendering, PNG encoding and writing move off
            // it here, and the store returns to it for delivery.
            SysQueue::global(SysQueuePriority::Default)
                ->async([source, identifier, brush, image, handler = std::move(handler)]() mutable {
                    source->setImageForIdentifierImageBrushWithCompletionHandler(image, identifier, brush,
                                                                                 std::move(handler));
                });
        });
}

void LDImageSource::setImageForIdentifierWithCompletionHandler(const Ref<SysImage>& image,
                                                               const std::optional<std::string>& identifier,
                                                               Handler handler) {
    setImageForIdentifierImageBrushWithCompletionHandler(image, identifier, nullptr, std::move(handler));
}

void LDImageSource::setImageForIdentifierImageBrushWithCompletionHandler(const Ref<SysImage>& image,
                                                                         const std::optional<std::string>& identifier,
                                                                         const Ref<LDBrush>& brush, Handler handler) {
    // Nothing is rendered or stored without an identifier, and the handler gets null here, where
    // the lookup would give the default picture.
    if (!identifier) {
        if (handler)
            SysQueue::main()->async([handler = std::move(handler)] { handler(nullptr); });
        return;
    }
    std::string fileName = fileNameWithIdentifierForImageBrush(brush);
    std::string key = *identifier + fileName;
    std::string folder = LDImageCacheRoot(*identifier);

    Ref<SysImage> rendered = renderedImageWithImageBrush(image, brush);
    // When the brush yields nothing, the unrendered picture takes its place under the same key and
    // file name. Later lookups find it as if it were the rendering, until the entry is cleared.
    if (!rendered) {
        const Ref<LDBrush>& used = brush ? brush : _imageBrush;
        LD_LOG(LDLogBitError, "Error rendering image with imageBrush %@", used ? used->description() : "(null)");
        rendered = image;
    }
    // Still null only when the caller's picture was null as well; then nothing is stored and the
    // handler gets null.
    if (rendered) {
        auto& files = SysFileManager::defaultManager();
        Ref<SysError> error;
        std::string png = rendered->pngData();
        // Failures to encode or write are only logged: the picture still reaches memory and the
        // handler, but must be loaded again once memory has let it go.
        if (png.empty())
            LD_LOG(LDLogBitError, "%@", "the rendering could not be encoded as PNG");
        else if (!files.createDirectoryWithIntermediates(folder, &error) ||
                 !files.writeFileAtomically(std::filesystem::path(folder) / fileName, png, &error))
            LD_LOG(LDLogBitError, "%@", error ? error->localizedDescription() : std::string());
    }
    auto source = self<LDImageSource>();
    // Memory is filled before the handler runs, so a handler that asks for the same picture again
    // gets a hit.
    SysQueue::main()->async([source, brush, key, rendered, handler = std::move(handler)] {
        if (rendered)
            source->_cache->setObjectForKey(rendered, key, cacheCostForImage(rendered));
        if (handler)
            handler(rendered);
    });
}

// Both places must be emptied: with the file left behind, the next lookup would read it back into
// memory.
void LDImageSource::clearCachedImageForIdentifierImageBrush(const std::string& identifier, const Ref<LDBrush>& brush) {
    std::string fileName = fileNameWithIdentifierForImageBrush(brush);
    _cache->removeObjectForKey(identifier + fileName);
    SysFileManager::defaultManager().removeItemAtPath(pathFor(identifier, fileName));
}

void LDImageSource::didReceiveCacheInvalidation(const SysNotification& notification) {
    auto found = notification.userInfo.find(kPhotosChangedKey);
    if (found == notification.userInfo.end() || !found->second.array())
        return;
    // Entries that are not strings are skipped. No brush is passed, so the names match the
    // source's own renderings, and those filed under a brush passed per call stay.
    for (const SysValue& identifier : *found->second.array())
        if (const std::string* text = identifier.string())
            clearCachedImageForIdentifierImageBrush(*text, nullptr);
}

} // namespace ludora
