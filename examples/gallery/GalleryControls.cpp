// Buttons, labels, images and spinners, each in its states.

#include "Gallery.h"

#include "ludora/host/draw/DwPath.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysActivityIndicatorView.h"
#include "ludora/host/ui/SysButton.h"
#include "ludora/host/ui/SysImageView.h"
#include "ludora/host/ui/SysLabel.h"

using namespace ludora;

namespace gallery {

namespace {

/// A rounded body with a lighter top, stretchable in the middle.
Ref<SysImage> pill(DwColor top, DwColor bottom) {
    Ref<DwContext> context = DwContext::createBitmap({30, 36}, 2);
    DwPath path;
    path.addRoundedRect({0.5, 0.5, 29, 35}, 9);
    // The clip holds the gradient inside the rounded shape and is undone before the stroke. Left
    // in force, it would cut away the outer half of the border line.
    context->saveState();
    context->clipToPath(path);
    context->drawLinearGradient(DwGradient::withColors({top, bottom}), {0, 0}, {0, 36});
    context->restoreState();
    context->setStrokeColor(DwColor::grey(0, 0.45));
    context->setLineWidth(1);
    context->strokePath(path);
    // The corners reach 0.5 + 9 = 9.5 in from the edges, so they lie within the caps of 14 and 17
    // and keep their shape when the image is stretched.
    return SysImage::imageWithDwImage(context->makeImage())->stretchableImageWithLeftCapWidthTopCapHeight(14, 17);
}

/// A small picture: a star on a disc.
Ref<SysImage> badge(DwColor colour) {
    Ref<DwContext> context = DwContext::createBitmap({20, 20}, 2);
    DwPath disc;
    // The disc has its centre at 10, 10 and a radius of 9, leaving a margin of 1 in the bitmap.
    disc.addEllipse({1, 1, 18, 18});
    context->setFillColor(colour);
    context->fillPath(disc);
    std::vector<DwPoint> star;
    // Ten points go round the centre in steps of a tenth of a turn, switching between the tips at
    // radius 7.5 and the notches at 3.2. Point 0 is at (10, 2.5), straight above the centre, and
    // point 1 at about (11.9, 7.4). The tips stay inside the disc's radius of 9.
    for (int i = 0; i < 10; ++i) {
        double r = i % 2 ? 3.2 : 7.5, a = -M_PI / 2 + i * M_PI / 5;
        star.push_back({10 + r * std::cos(a), 10 + r * std::sin(a)});
    }
    DwPath shape;
    shape.addPolygon(star);
    context->setFillColor(DwColor::white());
    context->fillPath(shape);
    return SysImage::imageWithDwImage(context->makeImage());
}

// Gives the button its full set of looks by state and leaves it in the normal one; callers switch
// the flags. A fresh pair of background images is drawn on each call.
Ref<SysButton> themedButton(const std::string& title) {
    auto button = make<SysButton>(DwRect{0, 0, 120, 36});
    button->setTitleForState(title, SysControlStateNormal);
    button->setBackgroundImageForState(pill({0.35, 0.62, 0.95, 1}, {0.1, 0.36, 0.78, 1}), SysControlStateNormal);
    // Backgrounds are given for the normal and selected states only. The highlighted and disabled
    // samples therefore show what the button makes of these two.
    button->setBackgroundImageForState(pill({0.95, 0.7, 0.3, 1}, {0.85, 0.45, 0.1, 1}), SysControlStateSelected);
    button->setTitleColorForState(SysColor::whiteColor(), SysControlStateNormal);
    button->setTitleColorForState(SysColor::colorWithWhiteAlpha(1, 0.5), SysControlStateDisabled);
    button->setTitleShadowColorForState(SysColor::colorWithWhiteAlpha(0, 0.5), SysControlStateNormal);
    // A disabled title is half transparent, so its dark shadow is cleared as well; otherwise the
    // shadow would show through and muddy the faded text.
    button->setTitleShadowColorForState(SysColor::clearColor(), SysControlStateDisabled);
    button->setReversesTitleShadowWhenHighlighted(true);
    // The shadow lies one unit above the text, which makes the title look pressed into the button.
    // The reversal set above applies while the button is highlighted.
    button->titleLabel()->setShadowOffset({0, -1});
    return button;
}

Section buttons() {
    return {"Buttons", [](double width) {
                Grid grid(width, 150, 44);
                struct State {
                    const char* name;
                    bool highlighted, enabled, selected;
                };
                // The flags are highlighted, enabled and selected, in that order. Each row differs
                // from the normal one in a single flag, so each tile shows the effect of one
                // state.
                const State states[] = {{"normal", false, true, false},
                                        {"highlighted", true, true, false},
                                        {"disabled", false, false, false},
                                        {"selected", false, true, true}};
                for (const State& s : states) {
                    auto button = themedButton("Play Now");
                    button->setHighlighted(s.highlighted);
                    button->setEnabled(s.enabled);
                    button->setSelected(s.selected);
                    grid.add(button, std::string("custom, ") + s.name);
                }
                for (const State& s : states) {
                    // This loop never passes on the selected flag, so the selected entry would
                    // come out as a second copy of the normal button.
                    if (s.selected)
                        continue;
                    auto button = SysButton::buttonWithType(SysButtonType::roundedRect);
                    button->setTitleForState("Details", SysControlStateNormal);
                    button->setTitleColorForState(SysColor::colorWithWhiteAlpha(0.6, 1), SysControlStateDisabled);
                    // The button comes from a factory that takes no frame, unlike the custom ones
                    // above, so its size has to be set here.
                    button->setFrame({0, 0, 110, 36});
                    button->setHighlighted(s.highlighted);
                    button->setEnabled(s.enabled);
                    grid.add(button, std::string("rounded, ") + s.name);
                }
                auto withImage = themedButton("Invite");
                withImage->setImageForState(badge({0.95, 0.75, 0.1, 1}), SysControlStateNormal);
                // The inset of 6 opens a gap between the badge and the title, which would
                // otherwise stand against each other.
                withImage->setTitleEdgeInsets({0, 6, 0, 0});
                grid.add(withImage, "image and title");
                // No title and no background, so the highlight can be seen on the picture alone.
                // Only the normal state is given an image, and the highlighted look has to come
                // from it.
                auto imageOnly = make<SysButton>(DwRect{0, 0, 36, 36});
                imageOnly->setImageForState(badge({0.2, 0.7, 0.3, 1}), SysControlStateNormal);
                imageOnly->setHighlighted(true);
                grid.add(imageOnly, "image, highlighted");
                return grid.view();
            }};
}

// Sets the common starting point: size 15 text on a mostly opaque white ground that makes the
// label's bounds visible. Samples override single settings afterwards, so a change here reaches
// every label that does not replace it.
Ref<SysLabel> sampleLabel(double width, double height) {
    auto label = make<SysLabel>(DwRect{0, 0, width, height});
    label->setFont(SysFont::systemFontOfSize(15));
    label->setText(std::string("Weekly champions"));
    label->setBackgroundColor(SysColor::colorWithWhiteAlpha(1, 0.8));
    return label;
}

Section labels() {
    return {"Labels", [](double width) {
                Grid grid(width, 180, 48);
                auto plain = sampleLabel(160, 24);
                grid.add(plain, "left");
                auto centred = sampleLabel(160, 24);
                centred->setTextAlignment(SysTextAlignment::center);
                grid.add(centred, "centred");
                auto right = sampleLabel(160, 24);
                right->setTextAlignment(SysTextAlignment::right);
                grid.add(right, "right");
                auto shadow = sampleLabel(160, 24);
                shadow->setFont(SysFont::boldSystemFontOfSize(16));
                shadow->setTextColor(SysColor::whiteColor());
                shadow->setShadowColor(SysColor::colorWithWhiteAlpha(0, 0.8));
                shadow->setShadowOffset({0, 1});
                // The white text would be lost on the pale ground from sampleLabel(), so this
                // sample brings a darker one.
                shadow->setBackgroundColor(SysColor::colorWithRGBA(0.3, 0.45, 0.6, 1));
                grid.add(shadow, "shadow");

                auto tail = sampleLabel(160, 24);
                // The text is longer than the label's 160 can hold, and the line settings are left
                // alone, so this tile shows how a label cuts text by default.
                tail->setText(std::string("Most improved players of the season"));
                grid.add(tail, "cut at the tail");
                auto wrapped = sampleLabel(160, 40);
                wrapped->setFont(SysFont::systemFontOfSize(13));
                // Two lines are allowed, and the label is 40 high instead of 24 to have room for
                // them. The text runs past both, so the cut falls at the end of the second.
                wrapped->setNumberOfLines(2);
                wrapped->setText(std::string("Two lines at most, and whatever does not fit is cut off at the end"));
                grid.add(wrapped, "two lines, tail");
                // The bold text at 17 is too wide for the label. Fitting is switched on with a
                // floor of 9, so the size may come down from 17 but not below 9.
                auto shrunk = sampleLabel(160, 24);
                shrunk->setFont(SysFont::boldSystemFontOfSize(17));
                shrunk->setText(std::string("Shrinks to fit its width"));
                shrunk->setAdjustsFontSizeToFitWidth(true);
                shrunk->setMinimumFontSize(9);
                grid.add(shrunk, "shrunk to fit");
                auto highlighted = sampleLabel(160, 24);
                // Setting the colour alone changes nothing visible; it is used once the label is
                // highlighted on the next line.
                highlighted->setHighlightedTextColor(SysColor::colorWithRGBA(0.8, 0.1, 0.1, 1));
                highlighted->setHighlighted(true);
                grid.add(highlighted, "highlighted");

                auto disabled = sampleLabel(160, 24);
                disabled->setEnabled(false);
                grid.add(disabled, "disabled");
                // Paints a tile with a green band 4 high over a red one. Repeated every 8 units,
                // it puts several stripes through letters set at size 22, so a pattern that failed
                // to repeat would be easy to spot.
                Ref<DwContext> stripes = DwContext::createBitmap({8, 8}, 2);
                stripes->setFillColor({0.1, 0.6, 0.2, 1});
                stripes->fillRect({0, 0, 8, 4});
                stripes->setFillColor({0.85, 0.2, 0.1, 1});
                stripes->fillRect({0, 4, 8, 4});
                auto pattern = sampleLabel(160, 24);
                pattern->setFont(SysFont::boldSystemFontOfSize(22));
                pattern->setText(std::string("Patterned"));
                // The image is made after both bands are painted, since it is a picture of the
                // bitmap at that moment.
                pattern->setTextColor(
                    SysColor::colorWithPatternImage(SysImage::imageWithDwImage(stripes->makeImage())));
                grid.add(pattern, "pattern colour");
                return grid.view();
            }};
}

Section imagesAndSpinners() {
    return {"Images and spinners", [](double width) {
                Grid grid(width, 120, 48);
                auto image = make<SysImageView>(badge({0.9, 0.3, 0.3, 1}));
                grid.add(image, "image");
                auto stretched = make<SysImageView>(pill({0.5, 0.8, 0.5, 1}, {0.2, 0.55, 0.25, 1}));
                // The art is 30 by 36, so this frame adds 60 to the width and nothing to the
                // height. Only the middle should grow, with the corners unchanged.
                stretched->setFrame({0, 0, 90, 36});
                grid.add(stretched, "stretched");
                auto highlighted = make<SysImageView>(badge({0.9, 0.3, 0.3, 1}));
                // The view holds both badges, and the flag set next picks the blue one; without it
                // the red one would show as in the first tile.
                highlighted->setHighlightedImage(badge({0.3, 0.3, 0.9, 1}));
                highlighted->setHighlighted(true);
                grid.add(highlighted, "highlighted");

                struct Spinner {
                    SysActivityIndicatorViewStyle style;
                    const char* name;
                    bool animating;
                };
                // The grey style appears twice, running and stopped, so the two can be compared.
                const Spinner spinners[] = {
                    {SysActivityIndicatorViewStyle::whiteLarge, "large white", true},
                    {SysActivityIndicatorViewStyle::white, "white", true},
                    {SysActivityIndicatorViewStyle::gray, "grey", true},
                    {SysActivityIndicatorViewStyle::gray, "grey, stopped", false},
                };
                for (const Spinner& s : spinners) {
                    auto holder = make<SysView>(DwRect{0, 0, 48, 48});
                    // The white spinners need a dark ground to be seen, while the grey ones are
                    // left on the page's own.
                    if (s.style != SysActivityIndicatorViewStyle::gray)
                        holder->setBackgroundColor(SysColor::colorWithWhiteAlpha(0.25, 1));
                    auto spinner = make<SysActivityIndicatorView>(s.style);
                    // A stopped spinner would otherwise hide itself and leave the last tile empty.
                    spinner->setHidesWhenStopped(false);
                    // Half of the holder's 48 by 48, so the large and the small style are both
                    // centred whatever their own size.
                    spinner->setCenter({24, 24});
                    if (s.animating)
                        spinner->startAnimating();
                    holder->addSubview(spinner);
                    grid.add(holder, s.name);
                }
                return grid.view();
            }};
}

} // namespace

// The list order is the order in which the sections are handed to the gallery. Their views are
// built later, when each section's function is called with a width.
std::vector<Section> controlSections() {
    return {buttons(), labels(), imagesAndSpinners()};
}

} // namespace gallery
