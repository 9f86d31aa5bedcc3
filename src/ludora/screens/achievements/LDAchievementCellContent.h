#pragma once

#include "ludora/controls/LDMultilineCellContentView.h"

namespace ludora {

class LDTextElement;

/// One achievement row: the token, the progress pie or the question mark at the left, then the title,
/// the description (two lines) and, at the right of the title, the points. While the achievement is under
/// way the percentage stands over the pie.
class LDAchievementCellContent : public LDMultilineCellContentView {
public:
    enum Line : std::size_t { title = 0, description = 1, points = 2, percent = 3 };

    LDAchievementCellContent();

    /// Restyles the lines for the handset when the theme changes.
    void setTheme(Ref<LDUITheme> theme) override;
    /// The larger look of the tablet's rows in the service's own application.
    void applyPadStyling();

    bool offsetImage() const { return _offsetImage; }
    void setOffsetImage(bool offset) { _offsetImage = offset; }

    /// The percentage stands centred in the picture's box; the title keeps clear of the points.
    void drawLineIndexInRectHighlighted(std::uint32_t index, DwRect& rect, bool highlighted) override;

    static double defaultRowHeight() { return 61.0; }

protected:
    /// For rows of fewer lines that build on this one.
    explicit LDAchievementCellContent(int lines);
    /// The handset's look of the lines this row has.
    void applyHandsetStyling();

private:
    /// Rims the percentage in a dark colour so that it reads over any part of the pie.
    static void drawPercentHalo(const LDTextElement& line, const DwRect& rect);

    bool _offsetImage = false;
};

} // namespace ludora
