// Text fields: their borders, placeholder, secure text, the clear button, disabled, and one being
// edited with a selection.

#include "Gallery.h"

#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysTextField.h"

using namespace ludora;

namespace gallery {

namespace {

// Sets no background, so the samples whose border does not bring one, bezel and line, add white
// themselves.
Ref<SysTextField> sampleField(SysTextBorderStyle border) {
    auto field = make<SysTextField>(DwRect{0, 0, 200, 31});
    field->setBorderStyle(border);
    field->setFont(SysFont::systemFontOfSize(15));
    return field;
}

/// Puts the field into editing once it is in a window, with part of its text selected.
class EditingField : public SysTextField {
public:
    using SysTextField::SysTextField;
    void didMoveToWindow() override {
        SysTextField::didMoveToWindow();
        // Needs a window and then the focus, in that order, and selects only if the field accepted
        // the focus. A call with no window does nothing more than the base class does.
        if (window() && becomeFirstResponder())
            setSelectedRange({5, 4});
    }
};

Section fields() {
    return {"Text fields", [](double width) {
                Grid grid(width, 230, 36);
                auto placeholder = sampleField(SysTextBorderStyle::roundedRect);
                placeholder->setPlaceholder(std::string("Player name"));
                grid.add(placeholder, "rounded, placeholder");
                auto text = sampleField(SysTextBorderStyle::roundedRect);
                text->setText("Ada Quill");
                grid.add(text, "rounded, text");
                auto bezel = sampleField(SysTextBorderStyle::bezel);
                bezel->setText("Bezel border");
                bezel->setBackgroundColor(SysColor::whiteColor());
                grid.add(bezel, "bezel");
                auto line = sampleField(SysTextBorderStyle::line);
                line->setText("Line border");
                line->setBackgroundColor(SysColor::whiteColor());
                grid.add(line, "line");
                auto secure = sampleField(SysTextBorderStyle::roundedRect);
                // Secure entry is on before the text goes in, so the text is never held by the
                // field in its plain display mode.
                secure->setSecureTextEntry(true);
                secure->setText("secret");
                grid.add(secure, "secure");
                auto clear = sampleField(SysTextBorderStyle::roundedRect);
                clear->setText("Clear me");
                // The button is asked for at all times because this field is not being edited.
                clear->setClearButtonMode(SysTextFieldViewMode::always);
                grid.add(clear, "clear button");
                auto disabled = sampleField(SysTextBorderStyle::roundedRect);
                disabled->setText("Not now");
                // The text is greyed by hand in addition to disabling the field, so the faded look
                // does not rest on the enabled flag alone.
                disabled->setTextColor(SysColor::colorWithWhiteAlpha(0.55, 1));
                disabled->setEnabled(false);
                grid.add(disabled, "disabled");
                // sampleField() makes a plain SysTextField, so this one repeats its size, border
                // and font. Keep the two in step, or this tile will differ from the rest by more
                // than its editing state.
                auto editing = make<EditingField>(DwRect{0, 0, 200, 31});
                editing->setBorderStyle(SysTextBorderStyle::roundedRect);
                editing->setFont(SysFont::systemFontOfSize(15));
                editing->setText("Good game, well played");
                grid.add(editing, "editing, a word selected");
                return grid.view();
            }};
}

} // namespace

// Returns a list even for a single section, in the same form as the gallery's other section
// functions.
std::vector<Section> fieldSections() {
    return {fields()};
}

} // namespace gallery
