#pragma once

#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/ui/SysView.h"

#include <functional>
#include <optional>
#include <string>

namespace ludora {

class SysImageView;
class SysLabel;
class SysWindow;

/// One notification banner: an icon, a bold title and a message line on the theme's event plate.
/// It slides down from the top edge, stays for `duration`, slides back and then runs its completion
/// handler. Banners take turns, in the order they were shown, in one shared window that takes no
/// touches and exists while any banner does. All of it runs on the main thread.
class LDNotificationBannerView : public SysView {
public:
    using CompletionHandler = std::function<void()>;

    static constexpr double bannerHeight = 60;
    static constexpr double slideSeconds = 0.3;
    /// The pause after a banner has gone before the next one comes.
    static constexpr double pauseSeconds = 0.5;

    /// A banner in the shared window, out of sight above its top edge.
    LDNotificationBannerView(std::optional<std::string> title, std::optional<std::string> message);
    ~LDNotificationBannerView() override;
    void didConstruct() override;

    const std::optional<std::string>& title() const { return _title; }
    void setTitle(std::optional<std::string> title);
    const std::optional<std::string>& message() const { return _message; }
    void setMessage(std::optional<std::string> message);
    /// Set from the end of the slide-in until the slide-out is under way.
    bool isShowing() const { return _showing; }
    void setShowing(bool showing) { _showing = showing; }
    const Ref<SysImageView>& backgroundView() const { return _backgroundView; }
    const Ref<SysImageView>& imageView() const { return _imageView; }
    /// Made on first use.
    Ref<SysLabel> titleLabel();
    Ref<SysLabel> messageLabel();
    /// How long the banner stays down; 2 seconds unless set.
    double duration() const { return _duration; }
    void setDuration(double seconds) { _duration = seconds; }
    const CompletionHandler& completionHandler() const { return _completionHandler; }
    void setCompletionHandler(CompletionHandler handler) { _completionHandler = std::move(handler); }

    /// Queues the banner behind those shown before it. The handler runs once, after the slide-out.
    void showWithCompletionHandler(CompletionHandler handler);

    void layoutSubviews() override;

    /// The shared window, while any banner exists.
    static Ref<SysWindow> bannerWindow();
    /// The banner's width for a status-bar orientation on this kind of device.
    static double widthForOrientation(SysInterfaceOrientation orientation);

private:
    void orientationChanged();
    void _show();
    void _hide();
    void _layoutForOrientationAnimated(SysInterfaceOrientation orientation, bool animated);
    DwPoint hiddenCenter() const;
    DwPoint shownCenter() const;

    /// Gives the screen to the first waiting banner when no banner has it.
    static void showNext();
    static void incrementCount();
    static void decrementCount();

    std::optional<std::string> _title;
    std::optional<std::string> _message;
    bool _showing = false;
    Ref<SysImageView> _backgroundView;
    Ref<SysImageView> _imageView;
    Ref<SysLabel> _titleLabel;
    Ref<SysLabel> _messageLabel;
    double _duration = 2.0;
    CompletionHandler _completionHandler;
    SysSubscription _orientationSubscription;
};

} // namespace ludora
