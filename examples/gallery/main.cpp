// Draws every control of the toolkit in each of its states, headless into PNG files or in a window.
//   gallery [FOLDER]    writes gallery.png (the controls; a long page goes on in gallery-2.png and
//                       so on) and gallery-alerts.png (an alert over them, and an action sheet),
//                       into FOLDER or the current folder
//   gallery --window    shows the controls in a window of a tablet's size, to scroll and press

#include "Gallery.h"

#include "ludora/host/draw/SysColor.h"
#include "ludora/host/sdl/SysSDLAdapter.h"
#include "ludora/host/ui/SysActionSheet.h"
#include "ludora/host/ui/SysAlertView.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysScrollView.h"
#include "ludora/host/ui/SysUIDriver.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

using namespace ludora;

namespace {

constexpr double margin = 24;

/// The sections one under the other on a light page as wide as the screen; `tops` gets the top
/// of each section, where a picture of part of the page may start.
Ref<SysView> page(double width, double height, std::vector<double>* tops = nullptr) {
    auto canvas = make<SysView>(DwRect{0, 0, width, 0});
    canvas->setBackgroundColor(SysColor::colorWithWhiteAlpha(0.93, 1));
    double y = margin;
    for (const gallery::Section& section : gallery::sections()) {
        if (tops)
            tops->push_back(y - margin / 2);
        auto heading = make<SysLabel>(DwRect{margin, y, width - 2 * margin, 26});
        heading->setFont(SysFont::boldSystemFontOfSize(19));
        heading->setTextColor(SysColor::colorWithWhiteAlpha(0.15, 1));
        heading->setText(section.title);
        canvas->addSubview(heading);
        y += 34;
        Ref<SysView> body = section.build(width - 2 * margin);
        DwSize size = body->frame().size;
        body->setFrame({margin, y, size.width, size.height});
        canvas->addSubview(body);
        y += size.height + margin;
    }
    canvas->setFrame({0, 0, width, std::max(y, height)});
    return canvas;
}

bool save(SysUIDriver& driver, const std::filesystem::path& path) {
    bool saved = driver.savePNG(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", path.c_str());
    return saved;
}

} // namespace

/// The page in a scroll view in a window of its own, until the window is closed.
int showInAWindow() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no window: %s\n", SDL_GetError());
        return 1;
    }
    int status = 0;
    {
        SysUIDriver driver(SysUIDevice::tablet); // the tablet's screen and a window over it
        DwRect screen = driver.window()->bounds();
        auto scroller = make<SysScrollView>(screen);
        Ref<SysView> content = page(screen.width(), screen.height());
        scroller->addSubview(content);
        scroller->setContentSize(content->frame().size);
        driver.window()->addSubview(scroller);
        if (auto screens = SysSDLAdapter::openWindow("Gallery")) {
            screens->run();
        } else {
            std::fprintf(stderr, "no window: %s\n", SDL_GetError());
            status = 1;
        }
    }
    SDL_Quit();
    return status;
}

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "--window")
        return showInAWindow();
    std::filesystem::path folder = argc > 1 ? argv[1] : ".";
    SysUIDriver driver(SysUIDevice::tablet);
    DwRect screen = driver.window()->bounds();
    std::vector<double> tops;
    Ref<SysView> content = page(screen.width(), screen.height(), &tops);
    driver.window()->addSubview(content);
    driver.advance(0.3); // the spinners take a few steps
    bool ok = save(driver, folder / "gallery.png");
    // A page taller than the screen goes on in gallery-2.png, gallery-3.png and so on, each
    // starting with the first section that did not fit whole before it.
    double pageHeight = content->frame().height();
    tops.push_back(pageHeight);
    double start = 0;
    for (int number = 2;; ++number) {
        double next = start + screen.height();
        if (next >= pageHeight)
            break;
        for (std::size_t i = 0; i + 1 < tops.size(); ++i)
            if (tops[i] > start && tops[i + 1] > start + screen.height()) {
                next = tops[i];
                break;
            }
        start = next;
        content->setFrame({0, -start, screen.width(), std::max(pageHeight, start + screen.height())});
        driver.advance(0.3);
        ok = save(driver, folder / ("gallery-" + std::to_string(number) + ".png")) && ok;
    }
    content->setFrame({0, 0, screen.width(), pageHeight});

    auto alert = make<SysAlertView>("Turn Off Notifications?",
                                    std::string("Invitations and turns will no longer reach you while you play."),
                                    WeakRef<SysAlertViewDelegate>{}, "Cancel", std::vector<std::string>{"Turn Off"});
    alert->show();
    auto sheet = make<SysActionSheet>("Share this score", WeakRef<SysActionSheetDelegate>{}, "Cancel", "Report",
                                      std::vector<std::string>{"Mail", "Message"});
    // The contents of the last section that the first picture shows whole.
    Ref<SysView> anchor = content->subviews().front();
    for (const Ref<SysView>& view : content->subviews())
        if (view->frame().maxY() <= screen.height())
            anchor = view;
    sheet->showFromRectInViewAnimated({0, 0, 120, 48}, anchor, false);
    driver.advance(0.5);
    ok = save(driver, folder / "gallery-alerts.png") && ok;
    return ok ? 0 : 1;
}
