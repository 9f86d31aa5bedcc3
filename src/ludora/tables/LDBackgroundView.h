#pragma once

#include "ludora/controls/LDTableViewCellContents.h"
#include "ludora/host/ui/SysView.h"

#include <functional>
#include <string>

namespace ludora {

class LDButton;
class LDUITheme;
class SysActivityIndicatorView;
class SysError;
class SysImage;
class SysImageView;
class SysLabel;

/// The status area shown behind or instead of a screen's contents: a large status line with a spinner
/// beside it while loading, a smaller info text below, an optional picture above and an optional action
/// button at the bottom, all centred in the content area. The spinner and the loading text come only
/// when loading still runs a quarter of a second after it began. Also the contents of a status row.
class LDBackgroundView : public SysView, public LDTableViewCellContents {
public:
    using LoadingHandler = std::function<void(bool loading)>;

    explicit LDBackgroundView(const DwRect& frame = {});
    void didConstruct() override;

    Ref<LDUITheme> theme() const override { return _theme; }
    /// A new theme restyles the status line (not the info text).
    void setTheme(Ref<LDUITheme> theme) override;

    const DwEdgeInsets& contentInsets() const { return _contentInsets; }
    void setContentInsets(const DwEdgeInsets& insets);
    /// Kept for subclasses and callers; the layout here does not read them.
    const DwEdgeInsets& backgroundInsets() const { return _backgroundInsets; }
    void setBackgroundInsets(const DwEdgeInsets& insets);
    /// The bounds inside the content insets.
    DwRect contentBounds() const;

    std::string status() const;
    /// Replaces the status line, the loading text included: it stays when loading ends.
    void setStatus(const std::string& status);
    std::string info() const;
    void setInfo(const std::string& info);
    /// Without an error the info is emptied. With one, the cannot-connect text shows only while the
    /// network is down; the error is logged either way.
    void setInfoWithError(const Ref<SysError>& error);
    std::string actionTitle() const;
    /// The button is made on the first non-empty title; an empty title hides it. Callers add its targets.
    void setActionTitle(const std::string& title);
    Ref<SysImage> image() const;
    void setImage(Ref<SysImage> image);

    /// Blanks the info, the action and the picture.
    void clearAllButStatus();
    /// Blanks the status line too, unless the spinner runs.
    void clearStatus();

    /// Whether the spinner runs (not the last requested state).
    bool loading() const;
    /// Yes shows the spinner and the loading text after 0.25 s, if loading still runs then; no stops
    /// them at once.
    void setLoading(bool loading);
    /// Shows the spinner and the loading text at once, unless loading was already requested.
    void setLoadingWithNoDelay();
    /// Brings the spinner and the status line in line with the requested state, then tells the handler.
    void updateLoading();

    void layoutSubviews() override;

    void prepareForReuse() override;
    std::optional<double> preferredHeightForOrientation(int orientation) const override { return 42.0; }
    static double defaultRowHeight() { return 42.0; }

    /// Called with the requested state at every update of the loading display.
    const LoadingHandler& loadingHandler() const { return _loadingHandler; }
    void setLoadingHandler(LoadingHandler handler) { _loadingHandler = std::move(handler); }
    double infoTextWidth() const { return _infoTextWidth; }
    void setInfoTextWidth(double width) { _infoTextWidth = width; }
    /// Lines kept free for the info text; 0 keeps none.
    int infoTextExpectedNumberOfLines() const { return _infoTextExpectedNumberOfLines; }
    void setInfoTextExpectedNumberOfLines(int lines) { _infoTextExpectedNumberOfLines = lines; }
    /// Keeps room for a button while there is none.
    bool actionExpected() const { return _actionExpected; }
    void setActionExpected(bool expected) { _actionExpected = expected; }
    /// Set while the status line shows the loading text, which then goes when loading ends.
    bool shouldHideLabelAfterLoading() const { return _shouldHideLabelAfterLoading; }
    void setShouldHideLabelAfterLoading(bool hide) { _shouldHideLabelAfterLoading = hide; }
    // Kept for callers; not read here.
    const DwEdgeInsets& statusInsets() const { return _statusInsets; }
    void setStatusInsets(const DwEdgeInsets& insets) { _statusInsets = insets; }
    double currentInfoTextWidth() const { return _currentInfoTextWidth; }
    void setCurrentInfoTextWidth(double width) { _currentInfoTextWidth = width; }

    const Ref<SysLabel>& statusLabel() const { return _statusLabel; }
    void setStatusLabel(Ref<SysLabel> label) { _statusLabel = std::move(label); }
    const Ref<SysLabel>& infoLabel() const { return _infoLabel; }
    void setInfoLabel(Ref<SysLabel> label) { _infoLabel = std::move(label); }
    /// None until a title was set.
    const Ref<LDButton>& actionButton() const { return _actionButton; }
    void setActionButton(Ref<LDButton> button) { _actionButton = std::move(button); }
    const Ref<SysImageView>& imageView() const { return _imageView; }
    void setImageView(Ref<SysImageView> view) { _imageView = std::move(view); }
    /// None until loading was first shown.
    const Ref<SysActivityIndicatorView>& loadingSpinner() const { return _loadingSpinner; }
    void setLoadingSpinner(Ref<SysActivityIndicatorView> spinner) { _loadingSpinner = std::move(spinner); }

private:
    void setLabelText(const Ref<SysLabel>& label, const std::string& text);

    Ref<LDUITheme> _theme;
    bool _loading = false;
    DwEdgeInsets _contentInsets;
    DwEdgeInsets _backgroundInsets;
    LoadingHandler _loadingHandler;
    double _infoTextWidth = 180.0;
    int _infoTextExpectedNumberOfLines = 1;
    bool _actionExpected = false;
    Ref<SysLabel> _statusLabel;
    Ref<SysLabel> _infoLabel;
    Ref<LDButton> _actionButton;
    Ref<SysImageView> _imageView;
    Ref<SysActivityIndicatorView> _loadingSpinner;
    bool _shouldHideLabelAfterLoading = false;
    DwEdgeInsets _statusInsets;
    double _currentInfoTextWidth = 0;
};

} // namespace ludora
