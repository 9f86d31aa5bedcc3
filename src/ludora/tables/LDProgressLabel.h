#pragma once

#include "ludora/host/ui/SysView.h"

#include <string>

namespace ludora {

class SysActivityIndicatorView;
class SysLabel;

/// A one-line loading indicator: a spinner beside the loading text while loading, the caller's text after.
/// It starts out loading.
class LDProgressLabel : public SysView {
public:
    explicit LDProgressLabel(const DwRect& frame = {});
    void didConstruct() override;

    bool loading() const { return _loading; }
    /// Loading shows the spinner and the loading text; not loading shows `text` alone.
    void setLoading(bool loading);
    /// Shown from the next time loading ends, not before.
    const std::string& text() const { return _text; }
    void setText(std::string text) { _text = std::move(text); }

    void layoutSubviews() override;

    const Ref<SysLabel>& label() const { return _label; }
    const Ref<SysActivityIndicatorView>& activityIndicator() const { return _activityIndicator; }

private:
    static std::string _loadingString();

    Ref<SysLabel> _label;
    Ref<SysActivityIndicatorView> _activityIndicator;
    bool _loading = false;
    std::string _text;
};

} // namespace ludora
