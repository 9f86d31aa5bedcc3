/*
 * Runs contact picking as a two-level stack: a table of people, then a table of one person's
 * values. The first viewWillAppear opens a store if none was set and installs the list. A tap on a
 * row goes from the screen to the picker, which puts the question to its delegate and, for a
 * person, pushes the card. The screens hold no picker of their own but look it up through their
 * navigation controller each time, so prompts, store and displayed properties are read from the
 * picker when a screen's view loads.
 */
#include "ludora/host/ui/SysPeoplePickerNavigationController.h"

#include "ludora/host/draw/SysColor.h"
#include "ludora/host/text/SysFont.h"
#include "ludora/host/ui/SysBarButtonItem.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/host/ui/SysTableView.h"
#include "ludora/host/ui/SysTableViewCell.h"
#include "ludora/host/ui/SysTableViewDataSource.h"
#include "ludora/host/ui/SysTableViewDelegate.h"

#include <algorithm>

namespace ludora {

namespace {

// Null when the screen is on no navigation controller, or on one that is not a people picker, so
// callers test the result before use.
Ref<SysPeoplePickerNavigationController> pickerOf(const SysViewController& screen) {
    return std::dynamic_pointer_cast<SysPeoplePickerNavigationController>(screen.navigationController());
}

// Gives an empty string for a property outside the three, so a row's detail line then ends after
// the separator.
const char* propertyTitle(SysContactProperty property) {
    switch (property) {
    case SysContactProperty::phone:
        return "Phone";
    case SysContactProperty::email:
        return "Email";
    case SysContactProperty::instantMessage:
        return "Instant Message";
    default:
        return "";
    }
}

/// A table filling the screen, with the prompt (if any) above its rows.
class TableScreen : public SysViewController, public SysTableViewDataSource, public SysTableViewDelegate {
protected:
    // Called at the end of viewDidLoad, once the subclass has filled the data its rows come from,
    // because the table gets its data source here and may ask for rows from then on.
    void buildTable(SysTableViewStyle style, std::optional<std::string> prompt) {
        view()->setBackgroundColor(SysColor::whiteColor());
        _table = make<SysTableView>(view()->bounds(), style);
        _table->setAutoresizingMask(SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight);
        if (prompt) {
            auto label = make<SysLabel>(DwRect{0, 0, view()->bounds().size.width, 36});
            label->setText(*prompt);
            label->setFont(SysFont::systemFontOfSize(14));
            label->setTextAlignment(SysTextAlignment::center);
            label->setTextColor(SysColor::colorWithWhiteAlpha(0.35, 1));
            label->setAutoresizingMask(SysViewAutoresizingFlexibleWidth);
            _table->setTableHeaderView(label);
        }
        _table->setDataSource(std::static_pointer_cast<SysTableViewDataSource>(self<TableScreen>()));
        _table->setDelegate(std::static_pointer_cast<SysTableViewDelegate>(self<TableScreen>()));
        view()->addSubview(_table);
    }

    // A dequeued cell still carries what its last row set, so callers must set again whatever
    // differs between rows that share an identifier.
    Ref<SysTableViewCell> cell(const Ref<SysTableView>& table, SysTableViewCellStyle style, const char* identifier) {
        auto cell = table->dequeueReusableCellWithIdentifier(identifier);
        return cell ? cell : make<SysTableViewCell>(style, identifier);
    }

    Ref<SysTableView> _table;
};

/// Everybody in the store, in name order.
class PeopleScreen : public TableScreen {
public:
    void viewDidLoad() override {
        setTitle("All Contacts");
        auto picker = pickerOf(*this);
        if (picker && picker->allowsCancel()) {
            // The screen's navigation item holds the button and the button holds this closure, so
            // a strong reference to the screen would form a cycle and keep it alive. The picker is
            // looked up at the tap, and nothing happens if either is gone by then.
            WeakRef<SysViewController> weak = weakSelf<SysViewController>();
            navigationItem()->setRightBarButtonItem(
                make<SysBarButtonItem>(SysBarButtonSystemItem::cancel, [weak](const auto&) {
                    if (auto screen = weak.lock())
                        if (auto shown = pickerOf(*screen))
                            shown->cancel();
                }));
        }
        if (picker && picker->addressBook()) {
            // Taken once, when the view loads; people added to the store later do not join this
            // list.
            _people = picker->addressBook()->people();
            const SysContactSortOrdering ordering = picker->addressBook()->sortOrdering();
            // People whose names compare equal keep the order the store gave them.
            std::stable_sort(_people.begin(), _people.end(), [ordering](const auto& a, const auto& b) {
                return SysContactStore::compareNames(*a, *b, ordering) < 0;
            });
        }
        buildTable(SysTableViewStyle::plain,
                   picker ? picker->promptForViewType(SysPeoplePickerViewType::people) : std::nullopt);
    }

    std::size_t tableViewNumberOfRowsInSection(const Ref<SysTableView>&, std::size_t) override {
        // An empty list still reports one row, which carries the "No Contacts" text: 0 people give
        // 1 row, 3 people give 3.
        return std::max<std::size_t>(_people.size(), 1);
    }
    Ref<SysTableViewCell> tableViewCellForRowAtIndexPath(const Ref<SysTableView>& table,
                                                         const SysIndexPath& indexPath) override {
        auto row = cell(table, SysTableViewCellStyle::defaultStyle, "person");
        // Must come before the lookup below, since the placeholder row has no person behind it.
        if (_people.empty()) {
            row->textLabel()->setText("No Contacts");
            row->textLabel()->setTextColor(SysColor::colorWithWhiteAlpha(0.5, 1));
            row->setSelectionStyle(SysTableViewCellSelectionStyle::none);
            return row;
        }
        const auto& person = _people[indexPath.row()];
        // The name falls back in steps: the composite name, then the first email address, then "No
        // Name".
        std::optional<std::string> name = person->compositeName();
        if (!name && person->emails && !person->emails->empty())
            name = person->emails->entries().front().value;
        row->textLabel()->setText(name.value_or("No Name"));
        // Colour and selection style are set back because the cell may have served as the grey
        // placeholder, which shares the "person" identifier.
        row->textLabel()->setTextColor(SysColor::blackColor());
        row->setSelectionStyle(SysTableViewCellSelectionStyle::blue);
        return row;
    }
    void tableViewDidSelectRowAtIndexPath(const Ref<SysTableView>& table, const SysIndexPath& indexPath) override {
        table->deselectRowAtIndexPathAnimated(indexPath, true);
        // Catches a tap on the placeholder: its row 0 is not below a size of 0.
        if (indexPath.row() >= _people.size())
            return;
        if (auto picker = pickerOf(*this))
            picker->choosePerson(_people[indexPath.row()]);
    }

private:
    std::vector<Ref<SysContactPerson>> _people;
};

/// One person's card: the values of the displayed properties, a section each.
class PersonScreen : public TableScreen {
public:
    explicit PersonScreen(Ref<SysContactPerson> person)
        : _person(std::move(person)) {}

    void viewDidLoad() override {
        auto picker = pickerOf(*this);
        setTitle(_person->compositeName().value_or("Info"));
        // Records just the properties that have values, and the row methods index this list, not
        // the displayed properties. With phone, email and instant message displayed, a person with
        // two phones, no email and one instant message gets the sections phone and instant
        // message, so section 1 is instant message. Without a picker the card has no sections.
        if (picker)
            for (SysContactProperty property : picker->displayedProperties())
                if (const auto& values = _person->valuesForProperty(property); values && !values->empty())
                    _sections.push_back(property);
        buildTable(SysTableViewStyle::grouped,
                   picker ? picker->promptForViewType(SysPeoplePickerViewType::person) : std::nullopt);
    }

    std::size_t numberOfSectionsInTableView(const Ref<SysTableView>&) override { return _sections.size(); }
    std::size_t tableViewNumberOfRowsInSection(const Ref<SysTableView>&, std::size_t section) override {
        // Dereferenced without a test because viewDidLoad left out properties whose values are
        // null or empty. The person must keep values for each listed property while the card is
        // up.
        return _person->valuesForProperty(_sections[section])->count();
    }
    Ref<SysTableViewCell> tableViewCellForRowAtIndexPath(const Ref<SysTableView>& table,
                                                         const SysIndexPath& indexPath) override {
        auto row = cell(table, SysTableViewCellStyle::subtitle, "value");
        const auto& entry = _person->valuesForProperty(_sections[indexPath.section()])->entries()[indexPath.row()];
        row->textLabel()->setText(entry.value);
        row->detailTextLabel()->setText(SysContactLocalizedLabel(entry.label) + " · " +
                                        propertyTitle(_sections[indexPath.section()]));
        return row;
    }
    void tableViewDidSelectRowAtIndexPath(const Ref<SysTableView>& table, const SysIndexPath& indexPath) override {
        table->deselectRowAtIndexPathAnimated(indexPath, true);
        SysContactProperty property = _sections[indexPath.section()];
        // The value's own identifier goes to the picker, not its row number, which has meaning in
        // this table alone.
        std::int32_t identifier = _person->valuesForProperty(property)->entries()[indexPath.row()].identifier;
        if (auto picker = pickerOf(*this))
            picker->chooseValue(_person, property, identifier);
    }

private:
    Ref<SysContactPerson> _person;
    std::vector<SysContactProperty> _sections;
};

} // namespace

SysPeoplePickerNavigationController::SysPeoplePickerNavigationController() = default;

std::optional<std::string> SysPeoplePickerNavigationController::promptForViewType(SysPeoplePickerViewType type) const {
    auto found = _prompts.find(type);
    if (found == _prompts.end())
        return std::nullopt;
    return found->second;
}

void SysPeoplePickerNavigationController::viewWillAppear(bool animated) {
    // Later appearances, such as the return from a screen that covered the picker, must not
    // replace the stack, or an open card would be lost. The store has to be in place before the
    // list's view loads, because that is when the list reads it.
    if (!_started) {
        _started = true;
        if (!_addressBook)
            _addressBook = SysContactStore::open();
        setViewControllersAnimated({make<PeopleScreen>()}, false);
    }
    // Comes last so that the base class finds the list already on the stack and passes the
    // appearance on to it.
    SysNavigationController::viewWillAppear(animated);
}

// Asks the delegate twice, and a no to the first question skips the second. The card is pushed
// when both answers are yes or when there is no delegate.
void SysPeoplePickerNavigationController::choosePerson(const Ref<SysContactPerson>& person) {
    if (!person)
        return;
    // Both strong references last through the calls, so a delegate that lets go of the picker in
    // its answer does not destroy it halfway, and both questions reach the same object.
    auto me = self<SysPeoplePickerNavigationController>();
    auto delegate = _delegate.lock();
    if (delegate && !delegate->peoplePickerNavigationControllerShouldAllowSelectingPerson(me, person))
        return;
    if (delegate && !delegate->peoplePickerNavigationControllerShouldContinueAfterSelectingPerson(me, person))
        return;
    pushViewControllerAnimated(make<PersonScreen>(person), true);
}

// Without a delegate, a tap on a value does nothing beyond the row's deselection.
void SysPeoplePickerNavigationController::chooseValue(const Ref<SysContactPerson>& person, SysContactProperty property,
                                                      std::int32_t identifier) {
    auto me = self<SysPeoplePickerNavigationController>();
    if (auto delegate = _delegate.lock())
        delegate->peoplePickerNavigationControllerShouldContinueAfterSelectingPersonPropertyIdentifier(
            me, person, property, identifier);
}

// With no delegate there is nobody to close the picker, so it dismisses itself.
void SysPeoplePickerNavigationController::cancel() {
    auto me = self<SysPeoplePickerNavigationController>();
    if (auto delegate = _delegate.lock())
        delegate->peoplePickerNavigationControllerDidCancel(me);
    else
        dismissViewControllerAnimatedCompletion(true, nullptr);
}

} // namespace ludora
