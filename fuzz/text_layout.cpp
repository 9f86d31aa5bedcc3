// Lays out outside bytes (names from other players, valid UTF-8 or not) in a narrow width
// with truncation, then measures and draws them. The first byte picks the mode and the
// line limit, the rest is the text.
#include "ludora/host/draw/DwContext.h"
#include "ludora/host/text/TyLayout.h"

#include <cmath>
#include <cstdlib>
#include <string>

using namespace ludora;

extern "C" const char* __lsan_default_suppressions();

// Fontconfig keeps its configuration for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 4096)
        return 0;
    static auto* font = new Ref<TyFont>(TyFont::systemFont(13));
    const std::uint8_t control = data[0];
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    auto layout = make<TyLayout>(text, *font);
    layout->setWidth(40 + (control & 0x3f));
    static constexpr TyLineBreakMode modes[] = {TyLineBreakMode::truncateTail, TyLineBreakMode::truncateHead,
                                                TyLineBreakMode::truncateMiddle, TyLineBreakMode::charWrap};
    layout->setLineBreakMode(modes[control >> 6]);
    layout->setMaximumNumberOfLines(control & 1 ? 2 : 1);
    if (control & 2)
        layout->setAlignment(TyTextAlignment::justified);

    const DwSize measured = layout->size();
    if (!std::isfinite(measured.width) || !std::isfinite(measured.height) || measured.width < 0 || measured.height < 0)
        std::abort();
    std::size_t characters = 0;
    for (const auto& line : layout->lines()) {
        if (line.range.location < characters)
            std::abort();
        characters = line.range.location + line.range.length;
    }
    (void)layout->isTruncated();
    (void)layout->displayedText();

    static auto* context = new Ref<DwContext>(DwContext::createBitmap({64, 32}, 2));
    (*context)->saveState();
    layout->drawInContext(**context, {1, 1});
    (*context)->restoreState();

    // The same text wrapped without a line limit.
    layout->setLineBreakMode(TyLineBreakMode::wordWrap);
    layout->setMaximumNumberOfLines(0);
    (void)layout->lines();
    return 0;
}
