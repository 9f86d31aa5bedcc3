// The To field of the compose screens: collapsed to a list of names, expanded with its atoms over
// several rows, and with one atom selected.

#include "Gallery.h"

#include "ludora/host/draw/SysColor.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/screens/compose/LDComposeRecipient.h"
#include "ludora/screens/compose/LDComposeRecipientAtom.h"
#include "ludora/screens/compose/LDComposeRecipientView.h"
#include "ludora/screens/compose/LDRecipientSelectionView.h"

using namespace ludora;

namespace gallery {

namespace {

/// Makes a recipient of every address and gives the area the height it asks for.
struct SampleOwner : LDRecipientSelectionViewDelegate {
    // Takes every address as an email property and refuses none, so each address the sample adds
    // gets a recipient without a contact being looked up.
    Ref<LDComposeRecipient> recipientSelectionViewRecipientForAddress(const Ref<LDRecipientSelectionView>&,
                                                                      const std::string& address) override {
        return LDComposeRecipient::recipientWithPropertyAddress(SysContactProperty::email, address);
    }
    void recipientSelectionViewContentSizeChanged(const Ref<LDRecipientSelectionView>& area, DwSize size) override {
        // The origin is kept and only the size changes, so the area grows downwards from where it
        // was placed.
        area->setFrame({area->frame().minX(), area->frame().minY(), size.width, size.height});
    }
};

/// The felt with one To-field area on it; it keeps the area's owner alive.
class RecipientSample : public SysView {
public:
    // Only stores the choices. The height of 0 is a placeholder until didConstruct() has filled
    // the field and knows how high it is.
    RecipientSample(double width, bool editing, bool selectAtom)
        : SysView(DwRect{0, 0, width, 0})
        , _width(width)
        , _editing(editing)
        , _selectAtom(selectAtom) {}

    void didConstruct() override {
        SysView::didConstruct();
        const double width = _width;
        setBackgroundColor(SysColor::colorWithPatternImage(LDUITheme::sharedTheme()->backgroundImage()));
        _area = make<LDRecipientSelectionView>(DwRect{0, 8, width, 44},
                                               std::vector<SysContactProperty>{SysContactProperty::email},
                                               LDUITheme::sharedTheme());
        // Has to come before the first addAddress(), since this delegate makes the recipients and
        // applies the size the area asks for.
        _area->setDelegate(_owner);
        const Ref<LDComposeRecipientView>& field = _area->toField();
        field->setEditable(true);
        field->setEditing(_editing);
        for (const char* address : {"ada.quill@example.com", "bartholomew.quincy@example.org", "cy@example.net",
                                    "dora.vale@example.com", "eli@example.com"})
            field->addAddress(address);
        // Index 1 is the second address added above, so the list needs at least two entries. The
        // selection takes an atom, which is looked up from its recipient.
        if (_selectAtom)
            field->selectComposeRecipientAtom(field->atomForRecipient(field->recipients()[1]));
        addSubview(_area);
        // Measured last, after the addresses and the selection may have resized the area. An area
        // 44 high gives 8 + 44 + 12 = 64.
        setFrame({0, 0, width, _area->frame().maxY() + 12});
    }

private:
    double _width;
    bool _editing, _selectAtom;
    std::shared_ptr<SampleOwner> _owner = std::make_shared<SampleOwner>();
    Ref<LDRecipientSelectionView> _area;
};

} // namespace

std::vector<Section> recipientSections() {
    return {{"Recipient field", [](double width) {
                 // Samples are at most 400 wide, and a cell adds 16: a width of 600 gives samples
                 // of 400 in cells of 416.
                 double sampleWidth = std::min(width, 400.0);
                 Grid grid(width, sampleWidth + 16, 240);
                 grid.add(make<RecipientSample>(sampleWidth, false, false), "collapsed");
                 grid.add(make<RecipientSample>(sampleWidth, true, false), "expanded");
                 grid.add(make<RecipientSample>(sampleWidth, true, true), "an atom selected");
                 return grid.view();
             }}};
}

} // namespace gallery
