// Writes the invite sound: a soft chime of two bell notes a major third apart, the second
// ringing over the first, as 16-bit mono AIFF. The sound is computed, so every build gives the
// same bytes.
//
//     ludora-sound-make OUTPUT.aif

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int sampleRate = 44100;
constexpr double pi = 3.14159265358979323846;

/// One struck note: a few partials, each fading at its own pace, with a short soft attack.
void addNote(std::vector<double>& out, double start, double frequency, double loudness) {
    struct Partial {
        double ratio, level, decay;
    };
    // Near-harmonic partials keep it sweet; the slight stretch of the upper ones gives the bell colour.
    const Partial partials[] = {{1.0, 1.0, 3.2}, {2.0, 0.38, 5.0}, {3.01, 0.16, 7.5}, {4.2, 0.07, 10.0}};
    auto first = static_cast<std::size_t>(start * sampleRate);
    for (std::size_t i = first; i < out.size(); ++i) {
        double t = static_cast<double>(i - first) / sampleRate;
        double attack = std::min(1.0, t / 0.006);
        double value = 0;
        for (const Partial& p : partials)
            value += p.level * std::exp(-p.decay * t) * std::sin(2 * pi * frequency * p.ratio * t);
        out[i] += loudness * attack * value;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.aif\n", argv[0]);
        return 2;
    }
    const double length = 1.1;
    std::vector<double> mix(static_cast<std::size_t>(length * sampleRate), 0.0);
    addNote(mix, 0.0, 987.77, 0.55);  // B5
    addNote(mix, 0.14, 1244.51, 0.5); // D#6
    // The last 80 ms fade to silence, so that the file ends without a click.
    const std::size_t fade = sampleRate * 8 / 100;
    for (std::size_t i = 0; i < fade; ++i)
        mix[mix.size() - fade + i] *= 1.0 - static_cast<double>(i) / fade;
    double peak = 0;
    for (double v : mix)
        peak = std::max(peak, std::abs(v));
    std::vector<short> samples(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i)
        samples[i] = static_cast<short>(std::lround(mix[i] / peak * 0.7 * 32767));

    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_AIFF | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(argv[1], SFM_WRITE, &info);
    if (!file) {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", argv[0], argv[1], sf_strerror(nullptr));
        return 1;
    }
    sf_count_t written = sf_write_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
    if (written != static_cast<sf_count_t>(samples.size())) {
        std::fprintf(stderr, "%s: short write to %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
