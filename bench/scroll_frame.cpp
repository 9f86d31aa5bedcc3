// One frame of the leaderboard screen while it scrolls, at 640 × 960 pixels: the player flicks down a
// board of 5,000 ranks through the library, the device's daemon and the service, and every frame in
// which the table moved is timed. The figure is the 95th percentile of those frames over one bare blend
// of a picture of the same size onto another, timed in the same run, so that it holds on a faster or a
// slower machine. Prints "scroll_frame MEASURED LIMIT" and appends that line to $LUDORA_FIGURES.

#include "support/RankedBoardScene.h"

#include <cairo.h>

#include <algorithm>

using namespace ludora;
using namespace ludora::bench;

namespace {

constexpr double limitRatio = 15;
constexpr int pixelWidth = 640, pixelHeight = 960;

/// Times `count` blends of a half-transparent picture over another of the full size, each painted and
/// flushed; adds their times in nanoseconds to `samples`.
void timeBareBlends(int count, std::vector<double>& samples) {
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight);
    cairo_surface_t* source = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight);
    cairo_t* painter = cairo_create(source);
    cairo_set_source_rgba(painter, 0.2, 0.5, 0.3, 0.6);
    cairo_paint(painter);
    cairo_destroy(painter);
    cairo_t* context = cairo_create(target);
    cairo_set_source_rgb(context, 0.1, 0.3, 0.1);
    cairo_paint(context);
    for (int i = -10; i < count; ++i) {
        auto began = std::chrono::steady_clock::now();
        cairo_set_source_surface(context, source, 0, 0);
        cairo_paint(context);
        cairo_surface_flush(target);
        auto took = std::chrono::steady_clock::now() - began;
        if (i >= 0) // the first few warm the caches
            samples.push_back(double(std::chrono::duration_cast<std::chrono::nanoseconds>(took).count()));
    }
    cairo_destroy(context);
    cairo_surface_destroy(source);
    cairo_surface_destroy(target);
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    auto index = std::size_t(fraction * double(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

} // namespace

int main() {
    RankedService service;
    if (!service.serving() || !signInAndReport())
        return 1;
    std::vector<double> blends;
    timeBareBlends(200, blends);
    std::vector<double> frames;
    bool reached = false;
    {
        ScrollingScreen screen;
        reached = screen.scrollThroughEveryRank(
            [&](std::chrono::nanoseconds took) { frames.push_back(double(took.count())); });
        screen.settle();
    }
    // Blends before and after the scroll, so that a change of the machine's pace in between shows less.
    timeBareBlends(200, blends);
    if (!reached || frames.empty())
        return 1;
    double blend = percentile(blends, 0.5);
    double frame = percentile(frames, 0.95);
    std::fprintf(stderr, "%zu frames: median %.2f ms, 95th percentile %.2f ms, slowest %.2f ms; a bare blend %.3f ms\n",
                 frames.size(), percentile(frames, 0.5) / 1e6, frame / 1e6, percentile(frames, 1) / 1e6, blend / 1e6);
    if (blend <= 0)
        return 1;
    char line[64];
    std::snprintf(line, sizeof line, "scroll_frame %.2f %g", frame / blend, limitRatio);
    recordFigure(line);
    return 0;
}
