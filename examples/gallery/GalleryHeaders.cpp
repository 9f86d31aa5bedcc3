// The look's labels, the stars, the small views and the game detail header, on the theme's felt.

#include "Gallery.h"

#include "ludora/controls/LDGameDetailHeaderView.h"
#include "ludora/controls/LDInsetCaptiveView.h"
#include "ludora/controls/LDInviteHeaderView.h"
#include "ludora/controls/LDLabel.h"
#include "ludora/controls/LDMaskView.h"
#include "ludora/controls/LDRatingHeaderControl.h"
#include "ludora/controls/LDRotatedIconView.h"
#include "ludora/core/LDStringAdditions.h"
#include "ludora/host/base/SysBundle.h"
#include "ludora/host/draw/DwPath.h"
#include "ludora/host/draw/SysApplicationIcon.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/look/brushes/LDImageBrush.h"
#include "ludora/look/brushes/LDRotatedGameIconBrush.h"
#include "ludora/look/theme/LDUITheme.h"

#include <cmath>

using namespace ludora;

namespace gallery {

namespace {

/// `item` on a patch of the theme's felt ground, `margin` points wider on every side.
Ref<SysView> onFelt(const Ref<SysView>& item, double margin = 8) {
    // Only the item's size is kept; its origin is replaced by the margin. The item therefore needs
    // its frame before it comes here. A label of 220 by 24 with a margin of 8 gets a ground of 236
    // by 40.
    DwSize size = item->frame().size;
    auto ground = make<SysView>(DwRect{0, 0, size.width + 2 * margin, size.height + 2 * margin});
    ground->setBackgroundColor(SysColor::colorWithPatternImage(LDUITheme::sharedTheme()->backgroundImage()));
    item->setFrame({margin, margin, size.width, size.height});
    ground->addSubview(item);
    return ground;
}

/// A game's icon: a yellow tile with a red square, rounded as icons are.
Ref<SysImage> gameIcon() {
    Ref<DwContext> context = DwContext::createBitmap({57, 57}, 2);
    // Fills the whole bitmap from top to bottom, square corners included; the rounding comes from
    // the icon call at the end.
    context->drawLinearGradient(DwGradient::withColors({{0.98, 0.86, 0.35, 1}, {0.9, 0.55, 0.12, 1}}), {0, 0}, {0, 57});
    DwPath tile;
    // The square starts at 14 and is 29 wide, so it ends at 43 and leaves 14 of the 57 on the far
    // side: it sits in the centre.
    tile.addRoundedRect({14, 14, 29, 29}, 5);
    context->setFillColor(DwColor::rgba(0.75, 0.1, 0.12));
    context->fillPath(tile);
    return SysApplicationIconImage(SysImage::imageWithDwImage(context->makeImage()), 0, false);
}

// The common starting point for the label samples: font, colours, shadow and text are set here,
// and each sample then changes just what its caption names. The origin stays at zero because
// onFelt moves the label anyway.
Ref<LDLabel> themedLabel(const std::string& text, double width, double height) {
    auto theme = LDUITheme::sharedTheme();
    auto label = make<LDLabel>(DwRect{0, 0, width, height});
    label->setFont(theme->font(LDThemeFont::headerBodyFontOfSize, 16));
    label->setTextColor(theme->color(LDThemeColor::labelColor));
    label->setShadowColor(theme->color(LDThemeColor::shadowColor));
    label->setShadowOffset({0, 1});
    label->setText(text);
    return label;
}

Section labels() {
    return {"Look labels", [](double width) {
                // Sized for the largest sample: 220 by 60 plus a margin of 8 on each side is 236
                // by 76.
                Grid grid(width, 240, 76);
                grid.add(onFelt(themedLabel("Plain text on one line", 220, 24)), "plain");
                auto quoted = themedLabel("Pia", 220, 24);
                // The text itself stays Pia; the quotation marks are left to the label.
                quoted->setShouldQuoteText(true);
                grid.add(onFelt(quoted), "quoted");
                auto fitted = themedLabel("A long name shrunk to fit its width", 160, 24);
                // The text starts at size 16 and may shrink no further than 9 to fit the width of
                // 160.
                fitted->setAdjustsFontSizeToFitWidth(true);
                fitted->setMinimumFontSize(9);
                grid.add(onFelt(fitted), "fitted");
                // 60 high where the others are 24, to make room for the second line and the extra
                // leading.
                auto two = themedLabel("Two lines of text with extra leading between them", 220, 60);
                two->setNumberOfLines(2);
                two->setLineBreakMode(TyLineBreakMode::wordWrap);
                two->setLeading(4);
                grid.add(onFelt(two), "two lines, leading 4");
                auto cut = themedLabel("A text much too long for its label, cut at the end", 200, 24);
                // Shrinking is not turned on here, unlike in the fitted sample, so the text that
                // does not fit is cut and ends in this symbol.
                cut->setTruncationSymbol("…");
                grid.add(onFelt(cut), "truncated");
                // Two Hebrew words, written as escapes. No alignment is set by hand, so the sample
                // shows the side that natural alignment picks for right-to-left text.
                auto natural = themedLabel("\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD", 220, 24);
                natural->setForceNaturalAlignment(true);
                grid.add(onFelt(natural), "natural, right to left");
                auto styled = make<SysMutableAttributedString>("Bold and plain");
                // The range is a start and a length: 0 and 4 cover "Bold", and the rest of the
                // string gets no font from here.
                styled->addAttribute(TyFontAttributeName,
                                     LDUITheme::sharedTheme()->font(LDThemeFont::boldHeaderLabelFontOfSize, 16),
                                     {0, 4});
                auto runs = themedLabel("", 220, 24);
                // Set after themedLabel, which has already given the label a plain, empty text.
                runs->setAttributedText(styled);
                grid.add(onFelt(runs), "styled runs");
                auto centred = themedLabel("Centred", 220, 24);
                centred->setTextAlignment(SysTextAlignment::center);
                grid.add(onFelt(centred), "centred");
                return grid.view();
            }};
}

Section stars() {
    return {"Rating controls", [](double width) {
                // A control of 170 by 42 on its felt takes 186 by 58, so the height has nothing to
                // spare.
                Grid grid(width, 190, 58);
                struct State {
                    const char* name;
                    float value, tracking;
                };
                // The value and the tracking value are equal except in the last sample, where the
                // control holds 1 while the drag stands at 3.
                for (State s : {State{"no stars", 0, 0}, State{"two and a half", 2.5f, 2.5f}, State{"four", 4, 4},
                                State{"five", 5, 5}, State{"dragging to 3 from 1", 1, 3}}) {
                    auto control = make<LDRatingHeaderControl>();
                    control->labelView()->setText("TAP TO RATE");
                    control->setFrame({0, 0, 170, 42});
                    control->setValue(s.value);
                    control->setTrackingValue(s.tracking);
                    grid.add(onFelt(control), s.name);
                }
                return grid.view();
            }};
}

Section smallViews() {
    return {"Small views", [](double width) {
                // Neither invite header below is handed an icon, so one is put into the main
                // bundle's dictionary before they are made. The bundle is shared, so the entry
                // remains after this section is built.
                SysBundle::mainBundle()->setInfoDictionaryValue(SysBundleIconKey, SysValue(gameIcon()));
                Grid grid(width, 340, 170);
                auto invite = make<LDInviteHeaderView>(DwRect{0, 0, 300, 150});
                invite->setTheme(LDUITheme::sharedTheme());
                // Clipping would cut the icon off at the header's edge. The second header leaves
                // this setting as it was built.
                invite->setClipsToBounds(false);
                grid.add(onFelt(invite, 4), "invite header (the icon stands out past the edge)");
                auto longer = make<LDInviteHeaderView>(DwRect{0, 0, 300, 150});
                longer->setTheme(LDUITheme::sharedTheme());
                longer->setTitle("THE VERY LONG ADVENTURES OF THE TILES");
                grid.add(onFelt(longer, 4), "invite header, a long name shrunk and cut");
                // Both passes use the same frame and the same drawing, so the mirroring is the
                // only difference between the two samples.
                for (bool mirrored : {false, true}) {
                    auto icon = make<LDRotatedIconView>();
                    icon->setFrame({0, 0, 125, 127});
                    icon->setImage(gameIcon());
                    icon->setMirrored(mirrored);
                    grid.add(onFelt(icon), mirrored ? "rotated icon, mirrored" : "rotated icon");
                }
                Ref<DwContext> shape = DwContext::createBitmap({20, 20}, 2);
                DwPath rounded;
                // The radius of 9 equals the caps given to the stretchable image below, so the
                // corners keep their shape while the middle stretches to 240 by 60. Smaller caps
                // would stretch part of the curves as well.
                rounded.addRoundedRect({0, 0, 20, 20}, 9);
                shape->setFillColor(DwColor::white());
                shape->fillPath(rounded);
                auto mask = make<LDMaskView>(DwRect{0, 0, 240, 60});
                mask->setMaskImage(
                    SysImage::imageWithDwImage(shape->makeImage())->stretchableImageWithLeftCapWidthTopCapHeight(9, 9));
                grid.add(onFelt(mask), "mask view (white layer)");
                auto captive = make<LDInsetCaptiveView>(DwRect{0, 0, 240, 60});
                captive->setBackgroundColor(SysColor::colorWithWhiteAlpha(0, 0.35));
                auto inner = make<SysView>();
                inner->setBackgroundColor(SysColor::colorWithRGBA(0.95, 0.8, 0.3, 1));
                // The inner view has no frame of its own; its place comes from the captive view
                // and the insets.
                captive->setCaptiveSubview(inner);
                // With 6 above and below and 20 at each side, the 240 by 60 view leaves 200 by 48
                // for the inner one.
                captive->setContentInsets({6, 20, 6, 20});
                grid.add(onFelt(captive), "inset captive view (6, 20)");
                return grid.view();
            }};
}

Section detailHeaders() {
    return {"Game detail header", [](double width) {
                Grid grid(width, 350, 185);
                struct Shown {
                    const char* caption;
                    const char* name;
                    const char* subtitle;
                    float rating;
                };
                // One sample has a short title and a rating of 0, which stands for no rating; the
                // other has a title too long for one line and four stars.
                for (Shown s : {Shown{"short name, no rating", "Tiles", "Best Times", 0},
                                Shown{"long name shrunk onto two lines, four stars",
                                      "The Very Long Adventures of the Tiles", "All Time", 4}}) {
                    auto header = make<LDGameDetailHeaderView>();
                    // The height is asked from the class, so the sample follows the header's own
                    // row height if that changes.
                    header->setFrame({0, 0, 320, LDGameDetailHeaderView::defaultRowHeight()});
                    // The icon view receives a finished image: the brush draws the plain icon into
                    // its detail form first.
                    header->iconView()->setImage(
                        LDImageBrush::renderedImageWithImageBrush(gameIcon(), make<LDRotatedGameDetailIconBrush>()));
                    // The title as a game would set it, without loading the player's record.
                    header->titleView()->setText(_ldLocaleSensitiveUppercaseString(s.name));
                    header->setSubtitleText(s.subtitle);
                    header->ratingControl()->setValue(s.rating);
                    grid.add(onFelt(header), s.caption);
                }
                return grid.view();
            }};
}

} // namespace

// Each entry pairs a title with a function of the width, so the views are made when that function
// is called and not here.
std::vector<Section> headerSections() {
    return {labels(), stars(), smallViews(), detailHeaders()};
}

} // namespace gallery
