/*
 * Draws in points on a Cairo image surface, through a cairo_t whose base matrix is the bitmap's
 * scale. The state is held in two stacks that must move together: Cairo's own, with transform and
 * clip, and a vector with colours, alpha, operation, shadow and mask. Fills, strokes and gradients
 * hand a drawing function to perform, which runs it straight on the bitmap when the state is plain
 * and otherwise through a temporary layer. Clearing and clipping act on Cairo directly. Values
 * that are not finite are replaced or ignored on the way in, since a Cairo context that has met an
 * error stays in it.
 */
#include "ludora/host/draw/DwContext.h"

#include "ludora/host/draw/DwCairo.h"

#include <cmath>
#include <cstring>

namespace ludora {

namespace {

int pixelsFor(double points, double scale) {
    // The small allowance keeps rounding noise from adding a pixel: 20.0000001 gives 20, while
    // 20.5 gives 21.
    return int(std::ceil(points * scale - 1e-6));
}

cairo_operator_t cairoOperator(DwCompositeOperation op) {
    switch (op) {
    case DwCompositeOperation::normal:
        return CAIRO_OPERATOR_OVER;
    case DwCompositeOperation::sourceIn:
        return CAIRO_OPERATOR_IN;
    case DwCompositeOperation::sourceAtop:
        return CAIRO_OPERATOR_ATOP;
    case DwCompositeOperation::destinationIn:
        return CAIRO_OPERATOR_DEST_IN;
    case DwCompositeOperation::overlay:
        return CAIRO_OPERATOR_OVERLAY;
    case DwCompositeOperation::copy:
        return CAIRO_OPERATOR_SOURCE;
    case DwCompositeOperation::plus:
        return CAIRO_OPERATOR_ADD;
    }
    return CAIRO_OPERATOR_OVER;
}

// Cairo applies these to the whole clip, even where the drawing left nothing.
bool unbounded(DwCompositeOperation op) {
    // perform paints a whole layer, so without a clip to the drawing's shape these would also wipe
    // what lies around it; copy, for one, would put the layer's transparent pixels there.
    return op == DwCompositeOperation::sourceIn || op == DwCompositeOperation::destinationIn ||
           op == DwCompositeOperation::copy;
}

} // namespace

cairo_filter_t DwCairoFilter(DwInterpolationQuality quality) {
    switch (quality) {
    case DwInterpolationQuality::none:
        return CAIRO_FILTER_NEAREST;
    case DwInterpolationQuality::low:
        return CAIRO_FILTER_FAST;
    case DwInterpolationQuality::medium:
        return CAIRO_FILTER_GOOD;
    case DwInterpolationQuality::high:
        return CAIRO_FILTER_BEST;
    }
    return CAIRO_FILTER_GOOD;
}

// Cairo keeps coordinates in 24.8 fixed point; "no limit" sizes must not wrap around.
static double bounded(double v) {
    // Large finite values stop at 100000 either way, but NaN and the infinities become 0, not the
    // limit.
    return std::isfinite(v) ? std::clamp(v, -1e5, 1e5) : 0;
}

void DwAddRectangle(cairo_t* cr, const DwRect& r) {
    DwRect s = r.standardized();
    double x0 = bounded(s.minX()), y0 = bounded(s.minY());
    // The width is taken between the two bounded corners, so the far edge is bounded as well: x
    // 99990 with width 50 becomes a width of 10, ending at 100000.
    cairo_rectangle(cr, x0, y0, bounded(s.maxX()) - x0, bounded(s.maxY()) - y0);
}

namespace {

// Appends to the path that cr already has, so callers start a new path first. Points go through
// the matrix in force at the time of the call, which must therefore still be the user's.
void addPath(cairo_t* cr, const DwPath& path) {
    for (const DwPath::Element& e : path.elements()) {
        const DwPoint* p = e.points;
        switch (e.kind) {
        case DwPath::Kind::move:
            cairo_move_to(cr, bounded(p[0].x), bounded(p[0].y));
            break;
        case DwPath::Kind::line:
            cairo_line_to(cr, bounded(p[0].x), bounded(p[0].y));
            break;
        case DwPath::Kind::curve:
            cairo_curve_to(cr, bounded(p[0].x), bounded(p[0].y), bounded(p[1].x), bounded(p[1].y), bounded(p[2].x),
                           bounded(p[2].y));
            break;
        case DwPath::Kind::close:
            cairo_close_path(cr);
            break;
        }
    }
}

/// Three box blurs, close to a Gaussian of the given radius, on an A8 surface.
void blurAlpha(cairo_surface_t* surface, double radius) {
    // The half-width of each box: a radius of 4 gives 2, a window of 5 pixels. A radius below 1
    // rounds to 0 and leaves the surface sharp.
    int r = int(std::round(radius / 2));
    if (r < 1)
        return;
    // Cairo must finish its pending drawing before the bytes are touched directly, and be told
    // afterwards that they changed.
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<unsigned char> line(std::max(w, h));
    // Blurs one row (step 1) or one column (step stride) in place. The source is first copied to
    // line, because the output overwrites pixels that the window still needs.
    auto pass = [&](unsigned char* start, int count, int step) {
        for (int i = 0; i < count; ++i)
            line[i] = start[std::ptrdiff_t(i) * step];
        int sum = 0, window = 2 * r + 1;
        // The sum for pixel 0, with everything outside the surface counted as 0, so alpha fades
        // out at the borders.
        for (int i = -r; i <= r; ++i)
            sum += (i >= 0 && i < count) ? line[i] : 0;
        for (int i = 0; i < count; ++i) {
            start[std::ptrdiff_t(i) * step] = static_cast<unsigned char>(sum / window);
            int out = i - r, in = i + r + 1;
            sum += (in < count ? line[in] : 0) - (out >= 0 ? line[out] : 0);
        }
    };
    // Each round spreads alpha by r pixels in each direction, 3r in all; layerBox has to allow for
    // that much.
    for (int round = 0; round < 3; ++round) {
        for (int y = 0; y < h; ++y)
            pass(data + std::ptrdiff_t(y) * stride, w, 1);
        for (int x = 0; x < w; ++x)
            pass(data + x, h, stride);
    }
    cairo_surface_mark_dirty(surface);
}

} // namespace

DwContext::Impl::~Impl() {
    // Either may still be null, as createBitmap drops an Impl whose surface failed before a cr was
    // made.
    if (cr)
        cairo_destroy(cr);
    if (surface)
        cairo_surface_destroy(surface);
}

void DwContext::Impl::setSource(cairo_t* target, const DwColor& color) const {
    if (!color.pattern) {
        cairo_set_source_rgba(target, color.red, color.green, color.blue, color.alpha);
        return;
    }
    // The pattern is fixed to the bitmap, not to the user space in force: from user space
    // through the transform to pixels, then to pixels of the image at its own scale.
    const DwImage& image = *color.pattern;
    // The image is wrapped in a new surface on each call, so a pattern colour costs more per
    // drawing than a plain one.
    cairo_surface_t* surface = DwCreateSurfaceForImage(image);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_matrix_t toPixels, toImage, matrix;
    cairo_get_matrix(target, &toPixels);
    // Brings bitmap pixels to image pixels. An image of scale 2 on a bitmap of scale 1 gives a
    // factor of 2: a tile 40 pixels wide repeats every 20 pixels of the bitmap.
    cairo_matrix_init_scale(&toImage, image.scale() / scale, image.scale() / scale);
    // Cairo applies the first matrix first. Since a pattern matrix starts from user space, putting
    // the current transform in it cancels that transform's effect on the tiles.
    cairo_matrix_multiply(&matrix, &toPixels, &toImage);
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_set_source(target, pattern);
    cairo_pattern_destroy(pattern);
    // The target holds the pattern and the pattern holds the surface, so both references made here
    // can be dropped.
    cairo_surface_destroy(surface);
}

DwContext::Impl::PixelBox DwContext::Impl::layerBox(bool shadow) const {
    double x1 = 0, y1 = 0, x2 = width, y2 = height;
    cairo_save(cr);
    // With the identity matrix the clip's extents come back in pixels; the restore brings the
    // user's transform back.
    cairo_identity_matrix(cr);
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    cairo_restore(cr);
    if (shadow) {
        // A pixel's shadow comes from the pixel the offset away, spread by three box blurs.
        const State& s = state();
        double dx = s.shadowOffset.width * scale, dy = s.shadowOffset.height * scale;
        // A little more than the blur can spread. A blur of 4 points at scale 2 gives 3 × (4 + 1)
        // = 15 pixels, where blurAlpha, with r = 4, reaches 12.
        double reach = 3 * (std::round(s.shadowBlur * scale / 2) + 1);
        // Joins the clip with the clip moved back by the offset. With a clip from 100 to 200 and
        // an offset of 10, pixels from 90 on can cast a shadow into it, so the box spans 90 to 200
        // before the reach is added.
        x1 = std::min(x1, x1 - dx) - reach;
        y1 = std::min(y1, y1 - dy) - reach;
        x2 = std::max(x2, x2 - dx) + reach;
        y2 = std::max(y2, y2 - dy) + reach;
    }
    // Rounded outwards so that partly covered pixels count, then cut to the bitmap. The result may
    // be empty, which perform checks before it makes a layer.
    int left = std::clamp(int(std::floor(x1)), 0, width), top = std::clamp(int(std::floor(y1)), 0, height);
    int right = std::clamp(int(std::ceil(x2)), 0, width), bottom = std::clamp(int(std::ceil(y2)), 0, height);
    return {left, top, right - left, bottom - top};
}

void DwContext::Impl::perform(const std::function<void(cairo_t*)>& draw, const std::function<void(cairo_t*)>& shape) {
    State& s = state();
    bool shadow = s.shadowColor.alpha > 0;
    // Nothing to apply afterwards, so the drawing goes straight to the bitmap without a layer.
    if (!shadow && !s.mask && s.alpha >= 1 && s.operation == DwCompositeOperation::normal) {
        draw(cr);
        return;
    }
    // The layer covers only the pixels that the clip lets through, and, for a shadow, what casts
    // shadow onto them: a small redraw then blurs a small layer, not the whole bitmap.
    PixelBox box = layerBox(shadow);
    if (box.width <= 0 || box.height <= 0)
        return;
    cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box.width, box.height);
    cairo_t* lc = cairo_create(layer);
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    // Moves the user's transform so that bitmap pixel (box.x, box.y) falls on the layer's pixel
    // (0, 0). The layer has no clip of its own; the clip takes effect when the layer is painted
    // back, so shapes outside it can still cast a shadow into it.
    matrix.x0 -= box.x;
    matrix.y0 -= box.y;
    cairo_set_matrix(lc, &matrix);
    draw(lc);
    cairo_destroy(lc);
    if (shadow) {
        cairo_surface_t* alpha = cairo_image_surface_create(CAIRO_FORMAT_A8, box.width, box.height);
        cairo_t* ac = cairo_create(alpha);
        // Painting onto an A8 surface keeps only the layer's alpha, which is the shape of the
        // shadow.
        cairo_set_source_surface(ac, layer, 0, 0);
        cairo_paint(ac);
        cairo_destroy(ac);
        blurAlpha(alpha, s.shadowBlur * scale);
        cairo_surface_t* combined = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box.width, box.height);
        cairo_t* cc = cairo_create(combined);
        setSource(cc, s.shadowColor);
        // Paints the shadow colour through the blurred alpha, moved by the offset in pixels. This
        // context has no transform, so turning or scaling the user space does not move the shadow.
        // The drawing itself goes on top next, and the two are from then on one layer under the
        // same alpha, mask and operation.
        cairo_mask_surface(cc, alpha, s.shadowOffset.width * scale, s.shadowOffset.height * scale);
        cairo_set_source_surface(cc, layer, 0, 0);
        cairo_paint(cc);
        cairo_destroy(cc);
        cairo_surface_destroy(alpha);
        cairo_surface_destroy(layer);
        layer = combined;
    }
    cairo_save(cr);
    // Must come before the identity matrix below, because the shape is given in user space. The
    // clip it adds lasts until the restore at the end.
    if (unbounded(s.operation) && shape) {
        cairo_new_path(cr);
        shape(cr);
        cairo_clip(cr);
    }
    cairo_identity_matrix(cr);
    if (s.mask) {
        // The layer and the mask are first multiplied in a group, so that the operation and the
        // global alpha are then applied once to the finished result. The mask covers the whole
        // bitmap and lies at 0, 0; the layer lies at its box.
        cairo_push_group(cr);
        cairo_set_source_surface(cr, layer, box.x, box.y);
        cairo_mask_surface(cr, s.mask.get(), 0, 0);
        cairo_pop_group_to_source(cr);
    } else {
        cairo_set_source_surface(cr, layer, box.x, box.y);
    }
    cairo_set_operator(cr, cairoOperator(s.operation));
    cairo_paint_with_alpha(cr, s.alpha);
    cairo_restore(cr);
    cairo_surface_destroy(layer);
}

Ref<DwContext> DwContext::createBitmap(DwSize size, double scale, DwPixelFormat format) {
    // Written this way round so that NaN is refused along with zero and negative scales.
    if (!(scale > 0))
        return nullptr;
    // The limits are checked in double, before pixelsFor converts to int, so a huge size cannot
    // overflow. A NaN size fails the comparisons and is refused too.
    double pw = std::ceil(size.width * scale - 1e-6), ph = std::ceil(size.height * scale - 1e-6);
    if (!(pw >= 1 && ph >= 1 && pw <= DwImageMaxSide && ph <= DwImageMaxSide && pw * ph <= double(DwImageMaxPixels)))
        return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->size = size;
    impl->scale = scale;
    impl->width = pixelsFor(size.width, scale);
    impl->height = pixelsFor(size.height, scale);
    impl->format = format;
    // A grey bitmap is kept as opaque RGB and turned grey when it is read.
    impl->surface = cairo_image_surface_create(format == DwPixelFormat::premultipliedARGB ? CAIRO_FORMAT_ARGB32
                                                                                          : CAIRO_FORMAT_RGB24,
                                               impl->width, impl->height);
    if (cairo_surface_status(impl->surface) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    impl->cr = cairo_create(impl->surface);
    // Makes one unit of user space a point. transform divides this scale out again.
    cairo_scale(impl->cr, scale, scale);
    return make<DwContext>(std::move(impl));
}

DwContext::DwContext(std::unique_ptr<Impl> impl)
    : _impl(std::move(impl)) {}

DwContext::~DwContext() = default;

DwSize DwContext::size() const {
    return _impl->size;
}
double DwContext::scale() const {
    return _impl->scale;
}
int DwContext::pixelWidth() const {
    return _impl->width;
}
int DwContext::pixelHeight() const {
    return _impl->height;
}
DwPixelFormat DwContext::format() const {
    return _impl->format;
}

void DwContext::saveState() {
    // Both stacks are pushed here and popped in restoreState. Pushing only one would pair a
    // transform and clip with the colours of another level.
    cairo_save(_impl->cr);
    _impl->states.push_back(_impl->state());
}

void DwContext::restoreState() {
    if (_impl->states.size() < 2)
        return; // an unbalanced restore is ignored, as the bottom state stays
    cairo_restore(_impl->cr);
    _impl->states.pop_back();
}

// A transform that is not finite would put Cairo in an error state that no restore undoes,
// so such calls are ignored.
void DwContext::translate(double x, double y) {
    if (std::isfinite(x) && std::isfinite(y))
        cairo_translate(_impl->cr, x, y);
}
void DwContext::scaleBy(double sx, double sy) {
    // A factor of zero would make the matrix impossible to invert, which Cairo also treats as an
    // error.
    if (sx != 0 && sy != 0 && std::isfinite(sx) && std::isfinite(sy))
        cairo_scale(_impl->cr, sx, sy);
}
void DwContext::rotate(double angle) {
    if (std::isfinite(angle))
        cairo_rotate(_impl->cr, angle);
}

void DwContext::concatTransform(const DwTransform& t) {
    for (double v : {t.a, t.b, t.c, t.d, t.tx, t.ty})
        if (!std::isfinite(v))
            return;
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    // Serves only as a test; a successful inversion leaves the inverse in m, so the matrix is
    // built again below.
    if (cairo_matrix_invert(&m) != CAIRO_STATUS_SUCCESS)
        return; // a degenerate transform would break the context for good
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_transform(_impl->cr, &m);
}

DwTransform DwContext::transform() const {
    cairo_matrix_t m;
    cairo_get_matrix(_impl->cr, &m);
    double s = _impl->scale;
    // Cairo's matrix leads to pixels, so each part is divided by the scale. At scale 2, a
    // translation by 10 points is held as 20 pixels and returned as 10.
    return {m.xx / s, m.yx / s, m.xy / s, m.yy / s, m.x0 / s, m.y0 / s};
}

void DwContext::setFillColor(const DwColor& color) {
    _impl->state().fill = color;
}
void DwContext::setStrokeColor(const DwColor& color) {
    _impl->state().stroke = color;
}
void DwContext::setColor(const DwColor& color) {
    setFillColor(color), setStrokeColor(color);
}
DwColor DwContext::fillColor() const {
    return _impl->state().fill;
}
DwColor DwContext::strokeColor() const {
    return _impl->state().stroke;
}
void DwContext::setLineWidth(double width) {
    // Kept from 0 to 10000; a width that is not finite becomes 1, the starting value.
    _impl->state().lineWidth = std::isfinite(width) ? std::clamp(width, 0.0, 1e4) : 1;
}
void DwContext::setGlobalAlpha(double alpha) {
    _impl->state().alpha = std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1;
}
double DwContext::globalAlpha() const {
    return _impl->state().alpha;
}
void DwContext::setCompositeOperation(DwCompositeOperation operation) {
    _impl->state().operation = operation;
}
DwCompositeOperation DwContext::compositeOperation() const {
    return _impl->state().operation;
}
void DwContext::setInterpolationQuality(DwInterpolationQuality quality) {
    _impl->state().quality = quality;
}
DwInterpolationQuality DwContext::interpolationQuality() const {
    return _impl->state().quality;
}

void DwContext::setShadow(DwSize offset, double blur, const DwColor& color) {
    Impl::State& s = _impl->state();
    s.shadowOffset = offset;
    s.shadowBlur = std::isfinite(blur) ? std::clamp(blur, 0.0, 1000.0) : 0;
    // One bad component drops the whole offset, leaving the shadow straight below the drawing.
    if (!std::isfinite(offset.width) || !std::isfinite(offset.height))
        s.shadowOffset = {};
    s.shadowColor = color;
}

void DwContext::clearShadow() {
    // An alpha of 0 is what perform tests to tell that there is no shadow.
    setShadow({}, 0, DwColor::clear());
}

void DwContext::fillRect(const DwRect& rect) {
    DwPath path;
    path.addRect(rect);
    fillPath(path);
}

void DwContext::strokeRect(const DwRect& rect) {
    DwPath path;
    path.addRect(rect);
    strokePath(path);
}

// Works past perform, so global alpha, shadow, mask and operation have no effect, though Cairo's
// clip still holds. An RGB bitmap has no alpha to clear and is painted black instead.
void DwContext::clearRect(const DwRect& rect) {
    cairo_t* cr = _impl->cr;
    cairo_save(cr);
    DwAddRectangle(cr, rect);
    if (_impl->format == DwPixelFormat::premultipliedARGB) {
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    } else {
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgb(cr, 0, 0, 0);
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

void DwContext::fillPath(const DwPath& path, bool evenOdd) {
    DwColor color = _impl->state().fill;
    // Used both to draw and, for the unbounded operations, to clip. It sets the fill rule itself
    // so that an even-odd path has the same holes in both.
    auto shape = [&](cairo_t* cr) {
        addPath(cr, path);
        cairo_set_fill_rule(cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    };
    _impl->perform(
        [&](cairo_t* cr) {
            cairo_new_path(cr);
            shape(cr);
            _impl->setSource(cr, color);
            cairo_fill(cr);
        },
        shape);
}

void DwContext::strokePath(const DwPath& path) {
    DwColor color = _impl->state().stroke;
    double width = _impl->state().lineWidth;
    _impl->perform(
        [&](cairo_t* cr) {
            cairo_new_path(cr);
            addPath(cr, path);
            cairo_set_line_width(cr, width);
            _impl->setSource(cr, color);
            cairo_stroke(cr);
        },
        [&](cairo_t* cr) {
            // Cairo can clip to a filled path but not to a stroke, so the shape is the box around
            // the stroke. A line from (0, 10) to (100, 10) of width 4 gives the rectangle 0, 8,
            // 100, 4.
            addPath(cr, path);
            cairo_set_line_width(cr, width);
            double x0, y0, x1, y1;
            cairo_stroke_extents(cr, &x0, &y0, &x1, &y1);
            cairo_new_path(cr);
            cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
        });
}

void DwContext::clipToRect(const DwRect& rect) {
    // A path left over from earlier would otherwise join the clip. Clips only ever narrow;
    // restoreState is the way back to a wider one.
    cairo_new_path(_impl->cr);
    DwAddRectangle(_impl->cr, rect);
    cairo_clip(_impl->cr);
}

void DwContext::clipToPath(const DwPath& path, bool evenOdd) {
    cairo_t* cr = _impl->cr;
    cairo_new_path(cr);
    addPath(cr, path);
    // The fill rule belongs to the cairo_t and outlives the clip, so the earlier one is put back
    // afterwards.
    cairo_fill_rule_t rule = cairo_get_fill_rule(cr);
    cairo_set_fill_rule(cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr);
    cairo_set_fill_rule(cr, rule);
}

namespace {

// Adds the stops to the given pattern and returns that same pattern, which the caller still has to
// destroy. Padding carries the end colours on beyond the first and last stop.
cairo_pattern_t* withStops(cairo_pattern_t* pattern, const DwGradient& gradient) {
    for (const DwGradient::Stop& stop : gradient.stops)
        cairo_pattern_add_color_stop_rgba(pattern, stop.location, stop.color.red, stop.color.green, stop.color.blue,
                                          stop.color.alpha);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    return pattern;
}

} // namespace

// The points are in user space, so the transform moves and turns the gradient. With no shape
// given, an unbounded operation applies to the whole clip.
void DwContext::drawLinearGradient(const DwGradient& gradient, DwPoint start, DwPoint end) {
    _impl->perform(
        [&](cairo_t* cr) {
            cairo_pattern_t* pattern = withStops(cairo_pattern_create_linear(start.x, start.y, end.x, end.y), gradient);
            cairo_set_source(cr, pattern);
            cairo_paint(cr);
            cairo_pattern_destroy(pattern);
        },
        nullptr);
}

void DwContext::drawRadialGradient(const DwGradient& gradient, DwPoint startCentre, double startRadius,
                                   DwPoint endCentre, double endRadius) {
    _impl->perform(
        [&](cairo_t* cr) {
            // Location 0 lies on the start circle and 1 on the end circle; the colours between
            // come from circles interpolated between the two.
            cairo_pattern_t* pattern = withStops(cairo_pattern_create_radial(startCentre.x, startCentre.y, startRadius,
                                                                             endCentre.x, endCentre.y, endRadius),
                                                 gradient);
            cairo_set_source(cr, pattern);
            cairo_paint(cr);
            cairo_pattern_destroy(pattern);
        },
        nullptr);
}

} // namespace ludora
