#pragma once

#include "ludora/host/ui/SysAlertView.h"

namespace ludora {

class SysImage;
class SysImageView;

/// Posted on the default centre, with the alert as object, once an animated change of panel has ended.
inline constexpr const char* LDAlertViewDidFinishAnimatingNotification = "LDAlertViewDidFinishAnimatingNotification";
/// The panel that was replaced, when there was one.
inline constexpr const char* LDAlertViewOldContentViewUserInfoKey = "LDAlertViewOldContentViewUserInfoKey";
/// The panel now shown.
inline constexpr const char* LDAlertViewNewContentViewUserInfoKey = "LDAlertViewNewContentViewUserInfoKey";

/// The frame of the peer picker: an alert that shows none of the host's own title, message or buttons, only one
/// stretchable background picture and one panel at a time inside a clipping area. Changing the panel may be
/// animated: the old one shrinks and fades, the alert grows or shrinks about its centre to the new panel's
/// height (never above 300 points), and the new one fades in from a little larger.
class LDAlertView : public SysAlertView {
public:
    LDAlertView();
    void didConstruct() override;

    /// The room a panel has when the alert is at its picture's size.
    static DwSize preferredContentViewSize();
    /// The background picture, loaded once; none when the bundle lacks it.
    static const Ref<SysImage>& backgroundImage();

    const Ref<SysView>& contentView() const { return _contentView; }
    /// Does nothing for the panel already shown. Without animation the panel is the content view at once; with
    /// it, only when its fade-in has ended.
    void setContentViewAnimated(const Ref<SysView>& view, bool animated);
    const Ref<SysView>& clipView() const { return _clipView; }
    /// The panel shown has been laid out anew (new texts on the same panel): the alert takes its new height at
    /// once, within the same bounds as a change of panel.
    void fitContentView();

    void layoutAnimated(bool animated) override;
    /// On whole points, also when the screen turns: the stretched picture then shows no seams.
    void setFrame(const DwRect& frame) override;
    bool _canDrawContent() const override { return false; }

    static constexpr double maximumHeight = 300;
    static constexpr double outSeconds = 0.25, resizeSeconds = 0.25, inDelay = 0.167, inSeconds = 0.333;

private:
    void _replaceContentViewAnimated(const Ref<SysView>& view, bool animated);
    void _changePanelOutAnimationDidStop(const Ref<SysView>& oldView);
    void _changePanelInAnimationDidStop(const Ref<SysView>& newView, const Ref<SysView>& oldView);
    /// Grows or shrinks the alert about its centre to `view`'s height and centres both panels in the clipping area.
    void resizeFor(const Ref<SysView>& view, const Ref<SysView>& old, bool animated);

    Ref<SysView> _clipView;
    Ref<SysView> _contentView;
    Ref<SysImageView> _backgroundView;
};

} // namespace ludora
