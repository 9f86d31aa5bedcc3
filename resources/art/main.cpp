// Draws every image of the library's atlas and packs the four atlas files (scales 1 and 2,
// handset and tablet) into a folder, beside the few pictures that lie loose in the bundle; with
// --sheets it also writes contact sheets there.
//
//     ludora-art <output folder> [--font <display face file>] [--sheets <folder>]

#include "art/ArtAtlasWriter.h"
#include "art/ArtContactSheet.h"
#include "art/ArtLoose.h"
#include "art/ArtPainter.h"
#include "art/ArtScene.h"
#include "art/ArtTable.h"

#include "ludora/host/text/TyFontManager.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

using namespace ludora;
using namespace ludora::art;

namespace {

// The scale mark comes before the device mark: a tablet atlas at scale 2 ends in
// "@2x~slatea.atlas", while a handset atlas at scale 1 carries neither.
std::string atlasName(ArtDevice device, int scale) {
    return std::string("Ludora") + (scale == 2 ? "@2x" : "") + (device == ArtDevice::tablet ? "~slatea" : "") +
           ".atlas";
}

bool writeSheet(const std::filesystem::path& folder, const std::vector<ArtContactSheet::Item>& items,
                const std::string& stem, double scale) {
    auto pages = ArtContactSheet::draw(items, stem, scale);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        std::string png = pages[i] ? pages[i]->pngData() : std::string();
        std::ofstream file(folder / (stem + "-" + std::to_string(i + 1) + ".png"), std::ios::binary | std::ios::trunc);
        file.write(png.data(), std::streamsize(png.size()));
        // A page that is null or encodes to nothing ends the run of pages; those written before it
        // stay in the folder.
        if (png.empty() || !file.good())
            return false;
    }
    // Having no pages at all counts as a failure too.
    return !pages.empty();
}

} // namespace

// Fontconfig keeps what it reads of its configuration for the life of the process; the leak
// checker of sanitizer builds is told so (it sees only fontconfig's library, not the call).
extern "C" const char* __lsan_default_suppressions();
// The leak checker's runtime looks this function up by its plain C name, hence the extern "C".
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

/// Every image of one atlas, painted on a few threads; in the table's order.
std::vector<Ref<DwImage>> paintAll(ArtDevice device, int scale) {
    const auto& entries = ArtTable::entries();
    // The vector gets its full size before any thread starts. Each index is handed out once by the
    // atomic counter, so the threads write to separate slots and need no lock, and the order stays
    // that of the table whichever image is done first.
    std::vector<Ref<DwImage>> images(entries.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < entries.size(); i = next++)
            images[i] = ArtPainter::paint(entries[i], device, scale);
    };
    // hardware_concurrency may return 0 when the number is not known; the clamp turns that into 1
    // and stops at 3.
    unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 3u);
    std::vector<std::thread> threads;
    // Counting starts at 1 because the calling thread does a share of the work itself.
    for (unsigned i = 1; i < count; ++i)
        threads.emplace_back(work);
    work();
    // The workers refer to local variables of this function, so all of them must have ended before
    // it returns.
    for (auto& thread : threads)
        thread.join();
    return images;
}

/// The loose pictures, "<name>.png" and "<name>@2x.png".
bool writeLoose(const std::filesystem::path& output) {
    for (const ArtLooseEntry& entry : ArtLoose::entries())
        for (int scale : {1, 2}) {
            Ref<DwImage> image = ArtLoose::paint(entry, scale);
            std::string png = image ? image->pngData() : std::string();
            std::string file = std::string(entry.name) + (scale == 2 ? "@2x" : "") + ".png";
            std::ofstream out(output / file, std::ios::binary | std::ios::trunc);
            out.write(png.data(), std::streamsize(png.size()));
            // The first picture that cannot be painted, encoded or written stops the whole run.
            if (png.empty() || !out.good()) {
                std::fprintf(stderr, "ludora-art: could not write %s\n", file.c_str());
                return false;
            }
        }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path output, sheets;
    std::string font;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        // An option counts only when a value follows it. A trailing "--sheets" therefore drops
        // through to the usage message, as do unknown options and a second folder. The exit code
        // is 2 for bad arguments and 1 when something could not be packed or written.
        if (argument == "--sheets" && i + 1 < argc)
            sheets = argv[++i];
        else if (argument == "--font" && i + 1 < argc)
            font = argv[++i];
        else if (output.empty() && !argument.starts_with("--"))
            output = argument;
        else {
            std::fprintf(stderr, "usage: %s <output folder> [--font <file>] [--sheets <folder>]\n", argv[0]);
            return 2;
        }
    }
    if (output.empty()) {
        std::fprintf(stderr, "usage: %s <output folder> [--font <file>] [--sheets <folder>]\n", argv[0]);
        return 2;
    }
    std::error_code error;
    // The error_code overload reports a failure without throwing. The code is not looked at here:
    // a folder that could not be made shows up when the first file is written.
    std::filesystem::create_directories(output, error);
    if (!sheets.empty())
        std::filesystem::create_directories(sheets, error);
    // The welcome banner is lettered in the display face.
    if (!font.empty() && !TyFontManager::registerFontFile(font))
        std::fprintf(stderr, "ludora-art: %s is not a font file; lettering falls back\n", font.c_str());

    // Painting begins here, so the font has to be registered by now.
    if (!writeLoose(output))
        return 1;

    for (ArtDevice device : {ArtDevice::handset, ArtDevice::tablet})
        for (int scale : {1, 2}) {
            // Each pairing of device and scale starts with an empty writer and list, so nothing
            // carries over from one atlas to the next.
            ArtAtlasWriter writer;
            std::vector<ArtContactSheet::Item> items;
            auto images = paintAll(device, scale);
            for (std::size_t i = 0; i < images.size(); ++i) {
                // The same index serves both lists because paintAll keeps the table's order.
                const ArtEntry& entry = ArtTable::entries()[i];
                const Ref<DwImage>& image = images[i];
                if (!writer.add(std::string(entry.name), image)) {
                    std::fprintf(stderr, "ludora-art: could not pack %s\n", std::string(entry.name).c_str());
                    return 1;
                }
                // The item holds a pointer into the table, not a copy of the entry.
                items.emplace_back(&entry, image);
            }
            std::string name = atlasName(device, scale);
            if (!writer.write((output / name).string())) {
                std::fprintf(stderr, "ludora-art: could not write %s\n", (output / name).c_str());
                return 1;
            }
            if (!sheets.empty()) {
                // The stem, such as "art-tablet@2x", gets a page number from writeSheet or a
                // scene's suffix: "art-tablet@2x-1.png", "art-handset@1x-scene-headers.png".
                std::string stem = std::string("art-") + (device == ArtDevice::tablet ? "tablet" : "handset") + "@" +
                                   std::to_string(scale) + "x";
                // The scenes look images up by name, so the list is turned into a map first.
                ArtScene::Images named;
                for (const auto& [entry, image] : items)
                    named.emplace(std::string(entry->name), image);
                // Scenes are drawn for the handset alone; the tablet gets just its contact sheets.
                if (device == ArtDevice::handset) {
                    std::pair<const char*, Ref<DwImage>> scenes[] = {
                        {"-scene-leaderboard.png", ArtScene::draw(named, scale)},
                        {"-scene-achievements.png", ArtScene::drawAchievements(named, scale)},
                        {"-scene-headers.png", ArtScene::drawHeaders(named, scale)}};
                    for (const auto& [suffix, scene] : scenes)
                        if (scene) {
                            std::string png = scene->pngData();
                            std::ofstream(sheets / (stem + suffix), std::ios::binary).write(png.data(), png.size());
                        }
                }
                if (!writeSheet(sheets, items, stem, scale)) {
                    std::fprintf(stderr, "ludora-art: could not write the sheet %s\n", stem.c_str());
                    return 1;
                }
            }
        }
    return 0;
}
