/*
 * Loads pictures, gives their upright size and draws them. Loading runs from a name to a file, its
 * bytes and decoded pixels, and a failure at a step comes back as null. The drawing methods of
 * SysImage all end in drawInRectInContext, which alone applies caps and orientation. Images are
 * not changed after construction: the stretchable and resizable variants are new objects sharing
 * the same pixels.
 */
#include "ludora/host/draw/SysImage.h"

#include "ludora/host/base/SysBundle.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/device/SysScreen.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace ludora {

namespace {

bool isQuarterTurn(SysImageOrientation orientation) {
    switch (orientation) {
    case SysImageOrientation::left:
    case SysImageOrientation::right:
    case SysImageOrientation::leftMirrored:
    case SysImageOrientation::rightMirrored:
        return true;
    default:
        return false;
    }
}

// Where a point of the stored pixels, in units of the picture (0 to 1, y down), lands in the
// upright picture.
DwTransform uprightTransform(SysImageOrientation orientation) {
    // Each matrix maps the unit square onto itself, its last two numbers shifting the result back
    // into 0 to 1. For right, x' = 1 - y and y' = x, so the stored top left (0, 0) lands at the
    // top right (1, 0).
    switch (orientation) {
    case SysImageOrientation::up:
        return {};
    case SysImageOrientation::upMirrored:
        return {-1, 0, 0, 1, 1, 0};
    case SysImageOrientation::down:
        return {-1, 0, 0, -1, 1, 1};
    case SysImageOrientation::downMirrored:
        return {1, 0, 0, -1, 0, 1};
    case SysImageOrientation::left:
        return {0, -1, 1, 0, 0, 1};
    case SysImageOrientation::right:
        return {0, 1, -1, 0, 1, 0};
    case SysImageOrientation::leftMirrored:
        return {0, -1, -1, 0, 1, 1};
    case SysImageOrientation::rightMirrored:
        return {0, 1, 1, 0, 0, 0};
    }
    return {};
}

} // namespace

// The pixels must not be null, since size() and scale() use them unchecked; imageWithDwImage is
// the factory that tests for that.
SysImage::SysImage(Ref<DwImage> pixels, SysImageOrientation orientation, ResizingMode mode, DwEdgeInsets caps)
    : _pixels(std::move(pixels))
    , _orientation(orientation)
    , _mode(mode)
    , _caps(caps) {}

Ref<SysImage> SysImage::imageWithDwImage(Ref<DwImage> pixels, SysImageOrientation orientation) {
    if (!pixels)
        return nullptr;
    return make<SysImage>(std::move(pixels), orientation, ResizingMode::none, DwEdgeInsets{});
}

Ref<SysImage> SysImage::imageWithData(std::string_view bytes, double scale) {
    return imageWithDwImage(DwImage::createWithData(bytes, scale));
}

double SysImage::scaleOfFileName(const std::filesystem::path& path) {
    std::string stem = path.stem().string();
    // The device suffix goes first so that the scale mark stands at the end: "Badge@2x~slatea"
    // becomes "Badge@2x".
    if (auto tilde = stem.find('~'); tilde != std::string::npos)
        stem.erase(tilde);
    // The length test keeps size() - 3 from wrapping around on a shorter name.
    if (stem.size() >= 3 && stem.compare(stem.size() - 3, 3, "@2x") == 0)
        return 2;
    if (stem.size() >= 3 && stem.compare(stem.size() - 3, 3, "@3x") == 0)
        return 3;
    return 1;
}

Ref<SysImage> SysImage::imageWithContentsOfFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return nullptr;
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return imageWithData(bytes, scaleOfFileName(path));
}

DwSize SysImage::size() const {
    DwSize size = _pixels->size();
    return isQuarterTurn(_orientation) ? DwSize{size.height, size.width} : size;
}

Ref<SysImage> SysImage::stretchableImageWithLeftCapWidthTopCapHeight(int leftCapWidth, int topCapHeight) const {
    DwSize points = size();
    DwEdgeInsets caps;
    if (leftCapWidth > 0) {
        caps.left = leftCapWidth;
        // Leaves one point between the caps to stretch: a width of 21 with a left cap of 10 gives
        // a right cap of 10. A left cap as wide as the picture or wider gives a right cap of 0.
        caps.right = std::max(0.0, points.width - leftCapWidth - 1);
    }
    if (topCapHeight > 0) {
        caps.top = topCapHeight;
        caps.bottom = std::max(0.0, points.height - topCapHeight - 1);
    }
    return make<SysImage>(_pixels, _orientation, ResizingMode::stretch, caps);
}

Ref<SysImage> SysImage::resizableImageWithCapInsets(const DwEdgeInsets& insets) const {
    return make<SysImage>(_pixels, _orientation, ResizingMode::tile, insets);
}

void SysImage::drawAtPoint(DwPoint point) const {
    drawInRect({point.x, point.y, size().width, size().height});
}

void SysImage::drawAtPointBlendModeAlpha(DwPoint point, DwCompositeOperation operation, double alpha) const {
    drawInRectBlendModeAlpha({point.x, point.y, size().width, size().height}, operation, alpha);
}

void SysImage::drawInRect(const DwRect& rect) const {
    if (auto context = DwContext::current())
        drawInRectInContext(*context, rect);
}

void SysImage::drawInRectBlendModeAlpha(const DwRect& rect, DwCompositeOperation operation, double alpha) const {
    auto context = DwContext::current();
    if (!context)
        return;
    // Saving and restoring keep the operation and alpha from affecting what the caller draws next.
    context->saveState();
    context->setCompositeOperation(operation);
    context->setGlobalAlpha(alpha);
    drawInRectInContext(*context, rect);
    context->restoreState();
}

void SysImage::drawInRectInContext(DwContext& context, const DwRect& rect) const {
    if (rect.isEmpty())
        return;
    if (_orientation == SysImageOrientation::up) {
        if (_mode == ResizingMode::none)
            context.drawImage(_pixels, rect);
        else
            context.drawImageWithCaps(_pixels, rect, _caps, _mode == ResizingMode::tile);
        return;
    }
    // Turned pictures are drawn whole: their caps would have to turn with them, and nothing asks that.
    context.saveState();
    // The steps apply from left to right: turn within the unit square, scale to the rectangle's
    // size, then move to its origin. With right and a rectangle at (10, 20) of 100 by 50, the
    // stored top left goes to (1, 0), (100, 0) and finally (110, 20).
    context.concatTransform(uprightTransform(_orientation)
                                .concat(DwTransform::scaling(rect.size.width, rect.size.height))
                                .concat(DwTransform::translation(rect.origin.x, rect.origin.y)));
    // The transform already carries the size and position, so the picture is drawn into the unit
    // square.
    context.drawImage(_pixels, {0, 0, 1, 1});
    context.restoreState();
}

std::string SysImage::description() const {
    return SysFormat("<SysImage %@ scale %g orientation %d>", size().description(), scale(),
                     static_cast<int>(_orientation));
}

Ref<SysImage> SysImageNamed(std::string_view name, const Ref<SysBundle>& bundle) {
    if (!bundle || name.empty())
        return nullptr;
    // A fractional screen scale is cut to a whole number, and files of a larger scale than that
    // are not tried.
    int scale = static_cast<int>(SysScreen::mainScreenScale());
    std::string device = SysScreen::isPad() ? "~slatea" : "~corvo";
    std::vector<std::string> candidates;
    // The order is the preference: larger scales come first, and within one scale the device's own
    // file precedes the general one.
    for (int s = scale; s >= 1; --s) {
        std::string suffix = s > 1 ? SysFormat("@%dx", s) : std::string();
        candidates.push_back(std::string(name) + suffix + device);
        candidates.push_back(std::string(name) + suffix);
    }
    // A file that is found but does not decode is passed over, and the search goes on with the
    // next candidate.
    for (const auto& candidate : candidates)
        if (auto path = bundle->pathForResource(candidate, "png"))
            if (auto image = SysImage::imageWithContentsOfFile(*path))
                return image;
    return nullptr;
}

void SysContextDrawRawImage(DwContext& context, const DwRect& rect, const Ref<DwImage>& image) {
    if (!image)
        return;
    context.saveState();
    // Together with the scaling this maps y to minY + maxY - y, which flips the picture inside its
    // own rectangle: for y from 10 to 30, 10 becomes 30 and 30 becomes 10. The shift must come
    // before the scaling, or it would be negated too.
    context.translate(0, rect.minY() + rect.maxY());
    context.scaleBy(1, -1);
    context.drawImage(image, rect);
    context.restoreState();
}

} // namespace ludora
