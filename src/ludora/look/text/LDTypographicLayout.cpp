/*
 * Breaks a text into lines inside a path or rectangle and measures the result. The string makes
 * the framesetter, the framesetter makes the frame, and lines, origins and measurements are all
 * read from that one frame. Framesetter, frame and origins are kept once made and the setters do
 * not drop them, so string, path and frame rectangle must be set before the first question is
 * asked.
 */
#include "ludora/look/text/LDTypographicLayout.h"

#include "ludora/look/text/LDTextLog.h"

#include <algorithm>

namespace ludora {

const Ref<TyFramesetter>& LDTypographicLayout::tyFramesetter() {
    // A missing string is replaced by an empty one, so the framesetter has a text to work on.
    if (!_framesetter)
        _framesetter = make<TyFramesetter>(_string ? _string : make<SysAttributedString>());
    return _framesetter;
}

const Ref<TyFrame>& LDTypographicLayout::tyFrame() {
    if (_textFrame)
        return _textFrame;
    const Ref<TyFramesetter>& framesetter = tyFramesetter();
    // A path takes precedence over the rectangle when both are set.
    if (_path) {
        _textFrame = framesetter->createFrame({}, *_path);
    } else {
        DwPath rectangle;
        rectangle.addRect(_frame);
        rectangle.close();
        _textFrame = framesetter->createFrame({}, rectangle, /*hangingDescenders*/ true);
    }
    return _textFrame;
}

const std::vector<Ref<TyLine>>& LDTypographicLayout::lines() {
    return tyFrame()->lines();
}

const std::vector<DwPoint>& LDTypographicLayout::lineOrigins() {
    if (!_positionsFilled) {
        _positions = tyFrame()->lineOrigins();
        // There is at least one origin, at zero, so a caller may read the first without a test.
        if (_positions.empty())
            _positions.push_back({});
        _positions.resize(std::max<std::size_t>(tyFrame()->lines().size(), 1));
        _positionsFilled = true;
    }
    return _positions;
}

DwSize LDTypographicLayout::suggestFrameSizeFitsRange(TyRange* range) {
    if (range)
        *range = {0, 0};
    const Ref<TyFrame>& textFrame = tyFrame();
    if (!textFrame)
        return {};
    const std::vector<Ref<TyLine>>& frameLines = textFrame->lines();
    std::size_t count = frameLines.size();
    // A limit of 0 counts all the lines.
    if (_numberOfLines != 0)
        count = std::min<std::size_t>(count, _numberOfLines);
    if (count == 0) {
        if (_string && _string->length() > 0)
            LD_TEXT_LOG(LDLogBitError,
                        "no lines found -- text won't render at all (%@) -- either the view constraints are too "
                        "small (%@) or there's a bug",
                        _string->string(), _frame.size.description());
        return {};
    }
    // Lines of 10, 12 and 5 characters under a limit of 2 give the range {0, 22}; comparing it
    // with the text length shows whether everything fitted.
    float width = 0;
    std::size_t length = 0;
    for (std::size_t i = 0; i < count; ++i) {
        width = std::max(width, float(frameLines[i]->width()));
        length += frameLines[i]->stringRange().length;
    }
    // Origins are measured up from the bottom of the frame: height 100, last origin at 70 and
    // descent 4 give 34.
    const std::vector<DwPoint>& origins = textFrame->lineOrigins();
    // In double: near a height of "no limit" (1e7) a float keeps no fraction of a point.
    double height = _frame.size.height - origins[count - 1].y + frameLines[count - 1]->descent();
    if (range)
        *range = {0, length};
    return {width, height};
}

} // namespace ludora
