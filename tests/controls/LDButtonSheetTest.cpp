// Every kind of button and both segmented controls, pressed one after the other as a player would, at
// scale 1 and 2. Writes what it saw to the build folder as controls-buttons@1x.png and @2x.png, to be
// looked at by eye: each control in its normal, pressed and disabled states on the felt.

#include "controls/ControlPlaying.h"

#include "ludora/controls/LDButton.h"
#include "ludora/controls/LDHeaderSegmentedControl.h"
#include "ludora/controls/LDInviteButton.h"
#include "ludora/controls/LDRibbonSegmentedControl.h"
#include "ludora/controls/LDStretchableRibbonButton.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/look/theme/LDUITheme.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace ludora;
using namespace ludora::test;

namespace {

/// The pixels of a view's frame on screen.
std::vector<DwColor> pixelsOf(SysUIDriver& driver, const Ref<SysView>& view) {
    Ref<DwImage> shot = driver.snapshot();
    // A null target view converts to window coordinates, which are the ones the snapshot is laid
    // out in.
    DwRect frame = view->convertRectToView(view->bounds(), nullptr);
    // The frame is in points and the shot in pixels, so the edges are multiplied by the scale: at
    // scale 2 a button at x 8 starts at pixel 16.
    double s = shot->scale();
    std::vector<DwColor> pixels;
    for (int y = int(frame.minY() * s); y < int(frame.maxY() * s); y += 2)
        for (int x = int(frame.minX() * s); x < int(frame.maxX() * s); x += 2)
            pixels.push_back(shot->pixelAt(x, y));
    return pixels;
}

// Lays controls out in rows on a patterned page. `x` and `y` are the next free place, and
// `rowHeight` is the tallest control in the current row so far. The driver is the first member, so
// it is made before the page needs its window and is destroyed after the page reference is
// dropped.
struct Sheet {
    SysUIDriver driver;
    Ref<SysView> page;
    double x = 8, y = 8, rowHeight = 0;

    explicit Sheet(double scale)
        : driver(SysUIDevice::tablet, scale) {
        page = make<SysView>(driver.window()->bounds());
        page->setBackgroundColor(SysColor::colorWithPatternImage(LDUITheme::sharedTheme()->backgroundImage()));
        driver.window()->addSubview(page);
    }
    /// Places `view` at the next free place, left to right and down.
    void place(const Ref<SysView>& view) {
        DwSize size = view->frame().size;
        // A control that would cross the right margin of 8 starts a new row, 10 below the tallest
        // one of the last row. After a first row 46 tall at y 8, the next begins at y 64.
        if (x + size.width > page->bounds().width() - 8) {
            x = 8;
            y += rowHeight + 10;
            rowHeight = 0;
        }
        view->setFrame({x, y, size.width, size.height});
        page->addSubview(view);
        x += size.width + 10;
        rowHeight = std::max(rowHeight, size.height);
    }
    // Puts `x` beyond any page width, so the next place() wraps. Nothing moves until then, so two
    // calls in a row still give one new row.
    void newRow() { x = 1e6; }
};

Ref<LDButton> ribbonButton(int kind) {
    auto button = make<LDButton>(nullptr, LDButtonKind(kind));
    // Odd kinds are the ones meant for a header, and the second title tells them apart in the
    // picture.
    button->setTitleForState(std::string(kind % 2 ? "Add Friend" : "Play Now"), SysControlStateNormal);
    // A zero size offers no limit, so the button asks for the full width of its title.
    DwSize size = button->sizeThatFits({0, 0});
    button->setFrame({0, 0, size.width, size.height});
    return button;
}

Ref<LDInviteButton> inviteButton(LDInviteButtonStyle style, const std::string& title) {
    auto button = make<LDInviteButton>(LDUITheme::sharedTheme());
    button->setButtonStyle(style);
    button->titleLabel()->setText(title);
    // Style and title are set first, so the button is measured with both in place.
    button->sizeToFit();
    return button;
}

/// The theme takes its art for the screen it was first made on: run a scale alone to see that scale's art.
void pressEveryButton(double scale) {
    {
        Sheet sheet(scale);
        // Holds just the controls placed in their normal state. The ones shown pressed or disabled
        // are there for the picture and are not touched.
        std::vector<std::pair<std::string, Ref<SysControl>>> pressable;
        for (int kind = 0; kind < 8; ++kind) {
            // State 0 is normal, 1 pressed and 2 disabled, here and in the loops below.
            for (int state = 0; state < 3; ++state) {
                Ref<LDButton> button = ribbonButton(kind);
                button->setEnabled(state != 2);
                sheet.place(button);
                if (state == 0)
                    pressable.emplace_back("kind " + std::to_string(kind), button);
                if (state == 1)
                    button->setHighlighted(true);
            }
            // Ends the row after each odd kind, so a kind and its header partner stand together: 0
            // with 1, 2 with 3 and so on.
            if (kind % 2)
                sheet.newRow();
        }
        for (int state = 0; state < 3; ++state) {
            auto stretchable = make<LDStretchableRibbonButton>(DwRect{0, 0, 160, 36});
            stretchable->setTitleForState(std::string("All Games"), SysControlStateNormal);
            stretchable->setEnabled(state != 2);
            stretchable->setHighlighted(state == 1);
            sheet.place(stretchable);
            if (state == 0)
                pressable.emplace_back("stretchable", stretchable);
        }
        sheet.newRow();
        const std::pair<LDInviteButtonStyle, const char*> styles[] = {
            {LDInviteButtonStyle::invite, "Invite"},
            {LDInviteButtonStyle::uninviteNow, "Uninvite Now"},
            {LDInviteButtonStyle::remove, "Remove"}};
        for (const auto& [style, title] : styles)
            for (int state = 0; state < 3; ++state) {
                auto button = inviteButton(style, title);
                button->setEnabled(state != 2);
                button->setHighlighted(state == 1);
                sheet.place(button);
                if (state == 0)
                    pressable.emplace_back(title, button);
            }
        sheet.newRow();
        // The segmented controls are drawn once for each selected segment but are not added to
        // `pressable`, so only their look in the picture is covered.
        for (unsigned selected = 0; selected < 3; ++selected) {
            auto ribbon = make<LDRibbonSegmentedControl>(DwRect{0, 0, 320, 36});
            ribbon->setSelectedSegmentIndex(selected);
            sheet.place(ribbon);
        }
        for (int style = 0; style < 3; ++style)
            for (unsigned selected = 0; selected < 3; ++selected) {
                auto header = make<LDHeaderSegmentedControl>();
                header->setSegmentedControlStyle(LDHeaderSegmentedControlStyle(style));
                header->setLabels({std::string("Friends"), std::string("Games"), std::string("Requests")});
                header->setSelectedSegmentIndex(selected);
                header->setFrame({0, 0, 320, header->defaultHeight()});
                sheet.place(header);
            }

        // The shot is taken before any finger goes down, so the written picture shows each control
        // in the state it was placed in.
        Ref<DwImage> shot = sheet.driver.snapshot();
        std::string name = scale == 1 ? "controls-buttons@1x.png" : "controls-buttons@2x.png";
        // Binary mode keeps the PNG bytes as they are on platforms that would otherwise translate
        // line ends.
        std::ofstream(std::string(LUDORA_BUILD_BINARY_DIR "/") + name, std::ios::binary) << shot->pngData();

        for (const auto& [name, control] : pressable) {
            SCOPED_TRACE(name);
            std::vector<DwColor> normal = pixelsOf(sheet.driver, control);
            // The finger goes down as soon as it is made and stays until lift(), so the pixels
            // read in between are those of the pressed look.
            Finger finger(sheet.driver, sheet.driver.screenCenter(control));
            EXPECT_TRUE(control->isHighlighted());
            EXPECT_NE(pixelsOf(sheet.driver, control), normal) << "pressed, it looks pressed";
            finger.lift();
            // The whole sampled area has to return to what it was, which would also show a
            // highlight that is left behind.
            EXPECT_EQ(pixelsOf(sheet.driver, control), normal) << "and lifted, it looks as before";
        }
    }
}

} // namespace

TEST(LDButtonSheet, EveryButtonShowsItsPressedLookAtScale1) {
    pressEveryButton(1);
}

TEST(LDButtonSheet, EveryButtonShowsItsPressedLookAtScale2) {
    pressEveryButton(2);
}
