/*
 * Checks one recipient atom by itself, without the field that would normally hold it: its measured
 * width, its look when selected, the placing of its label and the requests it sends to a delegate.
 * Two atom pictures of different widths, 180 and 190, let a test tell which one is shown. The last
 * two tests turn to the compose header and work out from font metrics where its label belongs.
 * Expected text widths are measured at run time, so they follow the installed system font.
 */
#include "controls/ControlsTestSupport.h"

#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/text/SysStringDrawing.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/screens/compose/LDAtomBackgroundView.h"
#include "ludora/screens/compose/LDComposeHeaderView.h"
#include "ludora/screens/compose/LDComposeRecipient.h"
#include "ludora/screens/compose/LDComposeRecipientAtom.h"
#include "ludora/screens/compose/LDHeaderLabelView.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ludora;
using namespace ludora::test;

namespace {

class LDRecipientAtomTest : public testing::Test, protected ThemeFixture {
protected:
    /// The two atom pictures differ in width, so that the one shown can be told.
    Ref<LDUITheme> theme = themeWith({
        {"LDAtomBackgroundNormal", 1, pngOfPixels(180, 25)},
        {"LDAtomBackgroundSelected", 1, pngOfPixels(190, 25)},
        {"LDTextFillGreen", 1, pngOfPixels(8, 8)},
    });

    // The name is passed as the recipient's address, and the width cases count on it being the
    // atom's title too. The frame starts empty, so a test that looks at layout has to set one
    // first.
    Ref<LDComposeRecipientAtom> atomNamed(const std::string& name) {
        auto recipient = LDComposeRecipient::recipientWithPropertyAddress(SysContactProperty::email, name);
        return make<LDComposeRecipientAtom>(DwRect{}, recipient, theme);
    }
    // Holds only while the atom draws its label in the 15 point system font, since the expected
    // widths are built from it.
    double labelWidth(const std::string& text) {
        return SysStringSizeWithFont(text, SysFont::systemFontOfSize(15)).width;
    }
};

/// Records what an atom asks of its field.
struct AtomRequests : LDComposeRecipientAtomDelegate {
    // Kept in call order, so one comparison checks both which requests came and in what sequence.
    std::vector<std::string> calls;
    void selectComposeRecipientAtom(const Ref<LDComposeRecipientAtom>&) override { calls.push_back("select"); }
    void composeRecipientAtomSelectPrevious(const Ref<LDComposeRecipientAtom>&) override {
        calls.push_back("previous");
    }
    void composeRecipientAtomSelectNext(const Ref<LDComposeRecipientAtom>&) override { calls.push_back("next"); }
};

} // namespace

TEST_F(LDRecipientAtomTest, AnAtomIsAsWideAsItsNameWithinItsPictureAndTheRoomOffered) {
    struct Case {
        std::string name;
        double available;
        double expected;
    };
    const std::string longName = "Someone with a name far too long for any recipient atom at all";
    // The width is the label's plus 24 points of padding, at least 25 and at most the smaller of
    // the picture's 180 and the room offered. The long name therefore gives 180 when offered 400,
    // and 150 when offered 150.
    for (const Case& c : {
             Case{"Al", 400, std::max(25.0, labelWidth("Al") + 24)},
             Case{"Ada Quill", 400, labelWidth("Ada Quill") + 24},
             Case{longName, 400, 180},
             Case{longName, 150, 150},
         }) {
        auto atom = atomNamed(c.name);
        DwSize size = atom->sizeThatFits({c.available, 25});
        EXPECT_DOUBLE_EQ(size.width, c.expected) << c.name << " in " << c.available;
        EXPECT_EQ(size.height, 25) << "the picture's height";
    }
    // An empty title measures 0, and 0 + 24 padding is 24, which the minimum raises to 25.
    auto unnamed = make<LDAtomView>(DwRect{}, theme);
    unnamed->setTitle(std::string());
    EXPECT_EQ(unnamed->sizeThatFits({400, 25}).width, 25) << "a label 0 points wide gives the minimum";
    auto bare = make<LDComposeRecipientAtom>(DwRect{}, nullptr, nullptr);
    EXPECT_EQ(bare->sizeThatFits({400, 25}), (DwSize{})) << "no picture, no size";
}

TEST_F(LDRecipientAtomTest, SelectingShowsWhiteTextOnTheSelectedPictureAndDeselectingRestores) {
    auto atom = atomNamed("Ada Quill");
    ASSERT_TRUE(atom->backgroundImage());
    EXPECT_EQ(atom->backgroundImage()->size().width, 180);
    // Taken before any selection, so that the same colour object can be looked for again after
    // deselecting.
    Ref<SysColor> normal = theme->color(LDThemeColor::buttonTitleColor);
    ASSERT_TRUE(normal);
    EXPECT_EQ(atom->label()->textColor(), normal) << "the theme's pattern, kept in its cache";

    atom->setSelected(true);
    EXPECT_EQ(atom->backgroundImage()->size().width, 190);
    EXPECT_EQ(atom->label()->textColor()->dwColor(), DwColor::grey(1, 1));

    // Set while the atom is selected, so the selected picture has to survive the flag.
    atom->setInvalidAddress(true);
    EXPECT_EQ(atom->backgroundImage()->size().width, 190) << "the invalid flag changes no look";

    atom->setSelected(false);
    EXPECT_EQ(atom->backgroundImage()->size().width, 180);
    EXPECT_EQ(atom->label()->textColor(), normal);
}

TEST_F(LDRecipientAtomTest, TheLabelSitsInsideThePaddingAndMakesRoomForADisclosureOnAHandset) {
    auto atom = atomNamed("Ada Quill");
    // Padding of 12 on each side leaves 120 - 24 = 96 for the label, and 4 above and below leaves
    // 25 - 8 = 17.
    atom->setFrame({0, 0, 120, 25});
    atom->layoutIfNeeded();
    EXPECT_EQ(atom->label()->frame(), (DwRect{12, 4, 96, 17}));
    EXPECT_EQ(atom->backgroundView()->frame(), (DwRect{0, 0, 120, 25}));
    // No new layout is requested here, so the setter itself has to mark the atom for layout. The
    // disclosure takes 10 points from the label: 96 becomes 86.
    atom->setShowsDisclosure(true);
    atom->layoutIfNeeded();
    EXPECT_EQ(atom->label()->frame().width(), 86);
    EXPECT_TRUE(atom->backgroundView()->showsDisclosure());
}

TEST_F(LDRecipientAtomTest, TouchesAndUnmodifiedArrowsGoToTheField) {
    auto atom = atomNamed("Ada Quill");
    auto requests = std::make_shared<AtomRequests>();
    atom->setDelegate(requests);

    atom->touchesEndedWithEvent({}, nullptr);
    // The recording delegate selects nothing, so the test has to select the atom itself before the
    // second touch.
    atom->setSelected(true);
    atom->touchesEndedWithEvent({}, nullptr);
    EXPECT_EQ(requests->calls, (std::vector<std::string>{"select"})) << "a selected atom ignores the touch";

    requests->calls.clear();
    EXPECT_TRUE(atom->_handleKeyEvent(SysInputEvent::keyDownEvent(SysKeyCode::left)));
    EXPECT_TRUE(atom->_handleKeyEvent(SysInputEvent::keyDownEvent(SysKeyCode::right)));
    // For these three keys only the absence of a request is checked; what the handler returns is
    // left open.
    atom->_handleKeyEvent(SysInputEvent::keyDownEvent(SysKeyCode::left, SysKeyModifierShift));
    atom->_handleKeyEvent(SysInputEvent::keyDownEvent(SysKeyCode::right, SysKeyModifierAlternate));
    atom->_handleKeyEvent(SysInputEvent::keyDownEvent(SysKeyCode::a));
    EXPECT_EQ(requests->calls, (std::vector<std::string>{"previous", "next"}))
        << "arrows with a modifier, and other keys, are no moves";
}

TEST_F(LDRecipientAtomTest, TheHeaderLabelStandsCentredInTheLineAndRoundsItsEdgeUp) {
    auto header = make<LDComposeHeaderView>(DwRect{0, 0, 320, 44});
    EXPECT_EQ(header->_automationID(), "BTN NoLabel");
    header->setTheme(theme);
    header->setLabel(std::string("To:"));
    EXPECT_EQ(header->_automationID(), "BTN To:");
    header->layoutIfNeeded();

    Ref<SysFont> font = theme->font(LDThemeFont::headerLabelFontOfSize, 17);
    DwSize size = SysStringSizeWithFont(std::string("To:"), font);
    // Half the space left around the capitals in 43 points, less the distance from the top of the
    // text's box down to the top of a capital. The descender is negative, so ascender minus
    // descender is the full glyph height. With ascender 16, capital height 12, descender -4 and
    // line height 21 this is 15.5 - (4 + 1) = 10.5, floored to 10.
    double y = std::floor(
        (44 - 1 - font->capHeight()) * 0.5 -
        ((font->ascender() - font->capHeight()) + (font->lineHeight() - (font->ascender() - font->descender()))));
    EXPECT_EQ(header->labelView()->frame(), (DwRect{8, y, size.width, size.height}));

    // The right edge is 10 + 21.2 = 31.2, which has to come back as 32.
    header->labelView()->setFrame({10, 0, 21.2, 20});
    EXPECT_EQ(header->maxLabelX(), 32);
    EXPECT_FALSE(header->_canBecomeFirstResponder());
}

TEST_F(LDRecipientAtomTest, OnATabletTheHeaderLabelStartsTwentyPointsIn) {
    // Set up before the header is made and kept to the end of the test, so that construction and
    // layout both see a tablet.
    ScreenAs tablet{1, SysUserInterfaceIdiom::pad};
    auto header = make<LDComposeHeaderView>(DwRect{0, 0, 420, 44});
    header->layoutIfNeeded();
    EXPECT_EQ(header->labelView()->frame().minX(), 20);
    EXPECT_GT(header->labelView()->frame().width(), 0) << "measured with an \"I\" when there is no label";
}
