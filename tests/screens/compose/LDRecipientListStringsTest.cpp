/*
 * Checks the single line of text that sums up a list of recipients in a given width. The function
 * tries the full list first, then the leading names followed by a count of the rest, and finally a
 * bare count when no name fits. Expected texts and widths come from the same localized strings and
 * font that the function is given or looks up.
 */
#include "ludora/screens/compose/LDRecipientListStrings.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/text/SysFont.h"
#include "ludora/host/text/SysStringDrawing.h"

#include <gtest/gtest.h>

using namespace ludora;

namespace {

Ref<SysFont> font() {
    return SysFont::systemFontOfSize(17);
}

double widthOf(const std::string& text) {
    return SysStringSizeWithFont(text, font()).width;
}

// The count is turned into text first, as the format is filled with a string.
std::string more(int count) {
    return SysFormat(LDLocalizedString("EXTRA_RECIPIENTS_FORMAT"), std::to_string(count));
}

} // namespace

TEST(LDRecipientListStrings, ShowsTheNamesThatFitThenHowManyMore) {
    const std::string sep = LDLocalizedString("RECIPIENT_SEPERATOR_IN_INACTIVE_COMPOSE_FIELD");
    const std::vector<std::string> names{"Ada", "Bo", "Cyrus Longname"};
    const std::string all = "Ada" + sep + "Bo" + sep + "Cyrus Longname";
    const std::string two = "Ada" + sep + "Bo";
    const double roomy = widthOf(all) + 1;
    // Just too narrow for all three, but wide enough for two and the rest's count.
    const double forTwo = std::max(widthOf(two + more(1)), widthOf(all) - 1);
    struct Case {
        std::vector<std::string> names;
        double width;
        std::string expected;
    };
    // The cases run from the empty list, which gives empty text, through ever tighter fits down to
    // a bare count. With room only for "Ad" not even "Ada" fits, so all three are counted; a
    // single name that is too wide takes the singular wording.
    for (const Case& c : {
             Case{{}, 100, ""},
             Case{names, roomy, all},
             Case{names, forTwo, two + more(1)},
             // Two fit, but not with the count of the rest: the second goes back into the count.
             Case{{"Ada", "Bartholomew Quincy", "Cy"},
                  widthOf("Ada" + sep + "Bartholomew Quincy") + 0.5,
                  "Ada" + more(2)},
             Case{names, widthOf("Ad"), SysFormat(LDLocalizedString("RECIPIENT_COUNT_PLURAL"), "3")},
             Case{{"Cyrus Longname"}, widthOf("Cyrus"), SysFormat(LDLocalizedString("RECIPIENT_COUNT_SINGULAR"), "1")},
         }) {
        EXPECT_EQ(ld_commaSeparatedRecipientListWithWidthForFont(c.names, c.width, font()), c.expected)
            << c.names.size() << " names in " << c.width;
    }
}

TEST(LDRecipientListStrings, CountsAreGroupedAndElementsGiveTheirOwnText) {
    // None of the names fits in 30 points, so all 1200 end up in the count and its digit grouping
    // shows.
    std::vector<std::string> many(1200, "a name far too wide for the room");
    std::string text = ld_commaSeparatedRecipientListWithWidthForFont(many, 30, font());
    EXPECT_NE(text.find("1,200"), std::string::npos) << text;

    // The elements are plain integers, so their text can come only from the function passed in.
    std::vector<int> numbers{1, 2};
    EXPECT_EQ(ld_commaSeparatedRecipientListWithWidthForFontUsingSelector<int>(
                  numbers, 500, font(), [](const int& n) { return "#" + std::to_string(n); }),
              "#1" + LDLocalizedString("RECIPIENT_SEPERATOR_IN_INACTIVE_COMPOSE_FIELD") + "#2");
}
