/*
 * Keeps one table of looks for the whole process, guarded by a mutex, and answers which image or
 * text attributes apply at a given place. Each public setter packs its arguments into a Key and
 * stores a value; the matching getter builds the same kind of key and searches the caller's scopes
 * from the innermost out, then the entry for everywhere. Callers get those scopes from
 * scopesOfView, which walks up the view tree. Setting a look tells no view to redraw; it shows
 * when a view next asks.
 */
#include "ludora/host/ui/SysAppearance.h"

#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysNavigationController.h"

#include <map>
#include <mutex>
#include <tuple>
#include <variant>

namespace ludora {

namespace {

// Part of every key, so looks that share scope, state and metrics do not overwrite each other. A
// setter and its getter must name the same one.
enum class Look {
    tabBarBackground,
    tabBarSelectionIndicator,
    tabBarItemTitle,
    navigationBarTitle,
    navigationBarBackground,
    barButtonBackground,
    backButtonBackground,
    segmentedControlTitle,
    segmentedControlBackground,
    segmentedControlDivider,
};

// Two looks are the same entry only if all five fields match. Fields a look has no use for must be
// filled alike by setter and getter, or the lookup misses.
struct Key {
    SysAppearance::Scope scope;
    Look look;
    // For a divider this is the state on the left and otherState the one on the right; other looks
    // leave otherState 0.
    unsigned state;
    unsigned otherState;
    SysBarMetrics metrics;
    bool operator<(const Key& other) const {
        // Each field must appear on both sides in the same order. One left out would make
        // differing keys count as equal, and one look would replace another.
        return std::tie(scope, look, state, otherState, metrics) <
               std::tie(other.scope, other.look, other.state, other.otherState, other.metrics);
    }
};

using Value = std::variant<Ref<SysImage>, SysTextAttributes>;

struct Registry {
    std::mutex lock;
    std::map<Key, Value> looks;
};

Registry& registry() {
    // Made at first use and never destroyed, so looks can still be read while other static objects
    // are torn down at exit.
    static Registry* shared = new Registry;
    return *shared;
}

void store(const Key& key, Value value) {
    Registry& r = registry();
    std::lock_guard<std::mutex> hold(r.lock);
    // Replaces any earlier value under the key. A null image is stored like any other and does not
    // remove the entry.
    r.looks[key] = std::move(value);
}

template <class T> std::optional<T> find(const Key& key) {
    Registry& r = registry();
    std::lock_guard<std::mutex> hold(r.lock);
    auto found = r.looks.find(key);
    if (found == r.looks.end())
        return std::nullopt;
    if (const T* value = std::get_if<T>(&found->second))
        return *value;
    return std::nullopt;
}

/// The scopes to search, innermost first, then everywhere.
SysAppearance::Scopes searchOrder(const SysAppearance::Scopes& scopes) {
    SysAppearance::Scopes order = scopes;
    // Null is the scope for everywhere. Added last, it also makes an empty list search just the
    // general looks.
    order.push_back(nullptr);
    return order;
}

Ref<SysImage> findImage(const SysAppearance::Scopes& scopes, Look look, unsigned state, unsigned otherState,
                        SysBarMetrics metrics) {
    // Scope counts before metrics. For scopes A and B and other than default metrics, the order is
    // A exact, A default, B exact, B default, everywhere exact, everywhere default. So an inner
    // container's default image beats an outer one's exact match.
    for (SysAppearance::Scope scope : searchOrder(scopes)) {
        // This tests whether an entry exists, not whether its image is set, so a stored null image
        // ends the search and hides those further out.
        if (auto image = find<Ref<SysImage>>({scope, look, state, otherState, metrics}))
            return *image;
        if (metrics != SysBarMetrics::defaultMetrics)
            if (auto image = find<Ref<SysImage>>({scope, look, state, otherState, SysBarMetrics::defaultMetrics}))
                return *image;
    }
    // States have no fallback: an image stored for state 0 is not found under another state, and
    // the caller gets null.
    return nullptr;
}

SysTextAttributes findText(const SysAppearance::Scopes& scopes, Look look, unsigned state) {
    // The first scope with an entry supplies the whole set; attributes from outer scopes are not
    // merged in. With no entry the result is a default constructed set.
    for (SysAppearance::Scope scope : searchOrder(scopes))
        if (auto text = find<SysTextAttributes>({scope, look, state, 0, SysBarMetrics::defaultMetrics}))
            return *text;
    return {};
}

// Used where a look does not vary with the bar. It must stay equal to the metrics that findText
// searches with, or stored title attributes would never be found.
constexpr SysBarMetrics anyMetrics = SysBarMetrics::defaultMetrics;

} // namespace

SysAppearance::Scopes SysAppearance::scopesOfView(const SysView& view) {
    Scopes scopes;
    auto visit = [&](const SysView& v) {
        // The cast gives null both for a view without a controller and for a controller of another
        // kind, so such views add nothing.
        if (auto* navigation = dynamic_cast<SysNavigationController*>(v.viewController().get()))
            if (Scope scope = navigation->appearanceContainer())
                scopes.push_back(scope);
    };
    // The view itself comes first and then its ancestors, which gives the innermost first order
    // that the searches rely on. A view moved elsewhere needs a fresh list.
    visit(view);
    for (Ref<SysView> v = view.superview(); v; v = v->superview())
        visit(*v);
    return scopes;
}

void SysAppearance::reset() {
    Registry& r = registry();
    std::lock_guard<std::mutex> hold(r.lock);
    r.looks.clear();
}

// Tab bars

void SysAppearance::setTabBarBackgroundImage(Ref<SysImage> image) {
    // Tab bar looks are stored under the null scope only, so their getters pass no scopes.
    store({nullptr, Look::tabBarBackground, 0, 0, anyMetrics}, std::move(image));
}

Ref<SysImage> SysAppearance::tabBarBackgroundImage() {
    return findImage({}, Look::tabBarBackground, 0, 0, anyMetrics);
}

void SysAppearance::setTabBarSelectionIndicatorImage(Ref<SysImage> image) {
    store({nullptr, Look::tabBarSelectionIndicator, 0, 0, anyMetrics}, std::move(image));
}

Ref<SysImage> SysAppearance::tabBarSelectionIndicatorImage() {
    return findImage({}, Look::tabBarSelectionIndicator, 0, 0, anyMetrics);
}

void SysAppearance::setTabBarItemTitleTextAttributesForState(const SysTextAttributes& attributes, unsigned state) {
    store({nullptr, Look::tabBarItemTitle, state, 0, anyMetrics}, attributes);
}

SysTextAttributes SysAppearance::tabBarItemTitleTextAttributesForState(unsigned state) {
    return findText({}, Look::tabBarItemTitle, state);
}

// Navigation bars

void SysAppearance::setNavigationBarTitleTextAttributes(Scope scope, const SysTextAttributes& attributes) {
    store({scope, Look::navigationBarTitle, 0, 0, anyMetrics}, attributes);
}

SysTextAttributes SysAppearance::navigationBarTitleTextAttributes(const Scopes& scopes) {
    return findText(scopes, Look::navigationBarTitle, 0);
}

void SysAppearance::setNavigationBarBackgroundImageForBarMetrics(Scope scope, Ref<SysImage> image,
                                                                 SysBarMetrics metrics) {
    // Passing a null scope sets the look for everywhere.
    store({scope, Look::navigationBarBackground, 0, 0, metrics}, std::move(image));
}

Ref<SysImage> SysAppearance::navigationBarBackgroundImageForBarMetrics(const Scopes& scopes, SysBarMetrics metrics) {
    return findImage(scopes, Look::navigationBarBackground, 0, 0, metrics);
}

// Bar buttons

void SysAppearance::setBarButtonItemBackgroundImageForStateBarMetrics(Scope scope, Ref<SysImage> image, unsigned state,
                                                                      SysBarMetrics metrics) {
    store({scope, Look::barButtonBackground, state, 0, metrics}, std::move(image));
}

Ref<SysImage> SysAppearance::barButtonItemBackgroundImageForStateBarMetrics(const Scopes& scopes, unsigned state,
                                                                            SysBarMetrics metrics) {
    return findImage(scopes, Look::barButtonBackground, state, 0, metrics);
}

void SysAppearance::setBarButtonItemBackButtonBackgroundImageForStateBarMetrics(Scope scope, Ref<SysImage> image,
                                                                                unsigned state, SysBarMetrics metrics) {
    // Kept apart from the ordinary bar button look: the getter does not fall back to that one when
    // no back button image is set.
    store({scope, Look::backButtonBackground, state, 0, metrics}, std::move(image));
}

Ref<SysImage> SysAppearance::barButtonItemBackButtonBackgroundImageForStateBarMetrics(const Scopes& scopes,
                                                                                      unsigned state,
                                                                                      SysBarMetrics metrics) {
    return findImage(scopes, Look::backButtonBackground, state, 0, metrics);
}

// Segmented controls

void SysAppearance::setSegmentedControlTitleTextAttributesForState(Scope scope, const SysTextAttributes& attributes,
                                                                   unsigned state) {
    store({scope, Look::segmentedControlTitle, state, 0, anyMetrics}, attributes);
}

SysTextAttributes SysAppearance::segmentedControlTitleTextAttributesForState(const Scopes& scopes, unsigned state) {
    return findText(scopes, Look::segmentedControlTitle, state);
}

void SysAppearance::setSegmentedControlBackgroundImageForStateBarMetrics(Scope scope, Ref<SysImage> image,
                                                                         unsigned state, SysBarMetrics metrics) {
    store({scope, Look::segmentedControlBackground, state, 0, metrics}, std::move(image));
}

Ref<SysImage> SysAppearance::segmentedControlBackgroundImageForStateBarMetrics(const Scopes& scopes, unsigned state,
                                                                               SysBarMetrics metrics) {
    return findImage(scopes, Look::segmentedControlBackground, state, 0, metrics);
}

void SysAppearance::setSegmentedControlDividerImage(Scope scope, Ref<SysImage> image, unsigned leftState,
                                                    unsigned rightState, SysBarMetrics metrics) {
    // The two states are ordered, so a divider with the selected segment on its left is a separate
    // entry from one with it on the right.
    store({scope, Look::segmentedControlDivider, leftState, rightState, metrics}, std::move(image));
}

Ref<SysImage> SysAppearance::segmentedControlDividerImage(const Scopes& scopes, unsigned leftState, unsigned rightState,
                                                          SysBarMetrics metrics) {
    // Only the metrics and the scope fall back; a pair of states that was never set gives null.
    return findImage(scopes, Look::segmentedControlDivider, leftState, rightState, metrics);
}

} // namespace ludora
