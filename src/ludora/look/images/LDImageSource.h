#pragma once

#include "ludora/host/base/SysCache.h"
#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/look/brushes/LDBrush.h"

#include <functional>
#include <optional>
#include <string>

namespace ludora {

/// Turns a remote picture, named by its address (the identifier), into a finished picture: loads it through
/// arenad, renders it through a brush and keeps the rendering in a memory cache shared by all sources and
/// as a PNG file in the picture's folder under the image cache root. While a picture is missing it answers
/// a default picture at once and delivers the real one later.
///
/// Every handler runs on the main queue. A load or store keeps its source and brush alive until it has
/// delivered. Files never expire; an invalidation notice for a picture removes each source's own rendering
/// of it from memory and disk.
class LDImageSource : public SysObject {
public:
    using Handler = std::function<void(const Ref<SysImage>& image)>;

    /// `name` begins the names of the source's files and memory keys; `brush` renders its pictures (none:
    /// kept as loaded).
    LDImageSource(std::string name, Ref<LDBrush> brush);
    void didConstruct() override;

    /// The memory cache of every source: about a million square points of renderings.
    static const Ref<SysCache>& sharedCache();
    /// Empties the shared memory cache; files stay.
    static void clearCache();
    /// The picture's folder: the image cache root and a folder named after the identifier; none without one.
    static std::optional<std::string> cacheDirectoryForImageID(const std::optional<std::string>& identifier);

    /// What can be shown now: the rendering from memory or disk, else the default picture while a load
    /// starts whose rendering goes to `handler`. Without an identifier the handler gets the default.
    Ref<SysImage> imageForIdentifierWithCompletionHandler(const std::optional<std::string>& identifier,
                                                          Handler handler);
    /// The same with `brush` instead of the source's own (its renderings are filed apart).
    Ref<SysImage> imageForIdentifierImageBrushWithCompletionHandler(const std::optional<std::string>& identifier,
                                                                    const Ref<LDBrush>& brush, Handler handler);
    /// The rendering from memory or disk, without loading.
    Ref<SysImage> cachedImageForIdentifierImageBrush(const std::string& identifier, const Ref<LDBrush>& brush);
    /// Loads, renders, stores and delivers.
    void loadImageForIdentifierImageBrushWithCompletionHandler(const std::string& identifier, const Ref<LDBrush>& brush,
                                                               Handler handler);
    /// Renders a picture the caller has, writes it to disk and memory and delivers it; on the calling thread.
    void setImageForIdentifierWithCompletionHandler(const Ref<SysImage>& image,
                                                    const std::optional<std::string>& identifier, Handler handler);
    void setImageForIdentifierImageBrushWithCompletionHandler(const Ref<SysImage>& image,
                                                              const std::optional<std::string>& identifier,
                                                              const Ref<LDBrush>& brush, Handler handler);
    /// Removes one rendering from memory and disk.
    void clearCachedImageForIdentifierImageBrush(const std::string& identifier, const Ref<LDBrush>& brush);

    /// The rendered file's name: name, "-" and the identification of a brush passed per call, "@2x" for a
    /// scale of 2 or more, "~slatea" or "~corvo", ".png".
    std::string fileNameWithIdentifierForImageBrush(const Ref<LDBrush>& brush) const;
    static std::size_t cacheCostForImage(const Ref<SysImage>& image);
    Ref<SysImage> renderedImageWithImageBrush(const Ref<SysImage>& image, const Ref<LDBrush>& brush) const;
    /// The default picture, rendered once through the first brush used when so configured.
    Ref<SysImage> defaultImageWithImageBrush(const Ref<LDBrush>& brush);
    Ref<SysImage> defaultImage() { return defaultImageWithImageBrush(nullptr); }
    /// Whether `image` is the default picture, a placeholder.
    bool imageNeedsRefreshImageBrush(const Ref<SysImage>& image, const Ref<LDBrush>& brush);
    /// Asks arenad for the picture; the answer comes on the main queue.
    void loadRawImageForImageIDWithCompletionHandler(const std::string& identifier, Handler handler);

    const std::string& name() const { return _name; }
    const Ref<LDBrush>& imageBrush() const { return _imageBrush; }
    void setDefaultImage(Ref<SysImage> image) { _defaultImage = std::move(image); }
    bool shouldRenderDefaultImageWithBrush() const { return _shouldRenderDefaultImageWithBrush; }
    void setShouldRenderDefaultImageWithBrush(bool render) { _shouldRenderDefaultImageWithBrush = render; }
    bool didRenderDefaultImageWithBrush() const { return _didRenderDefaultImageWithBrush; }
    void setDidRenderDefaultImageWithBrush(bool rendered) { _didRenderDefaultImageWithBrush = rendered; }
    const Ref<SysCache>& cache() const { return _cache; }
    void setCache(Ref<SysCache> cache) { _cache = std::move(cache); }

    void didReceiveCacheInvalidation(const SysNotification& notification);

private:
    std::string pathFor(const std::string& identifier, const std::string& fileName) const;

    Ref<SysCache> _cache;
    const std::string _name;
    const Ref<LDBrush> _imageBrush;
    Ref<SysImage> _defaultImage;
    bool _shouldRenderDefaultImageWithBrush = false;
    bool _didRenderDefaultImageWithBrush = false;
    SysSubscription _invalidation;
};

} // namespace ludora
