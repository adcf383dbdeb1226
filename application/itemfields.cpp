/*
 * Builds the eight input parts over a row owned by the caller and places them in a layout on
 * request. The parts' callbacks write straight into that row through member pointers and report
 * the field's name to onChanged. Focus changes go into the focus list and then to onFocusChanged.
 * refresh pushes the row, the error flags, the focus and the texts back into every part, and the
 * caller decides when to call it. The texts come from ItemFieldTexts::lookup once, at
 * construction.
 */
#include "application/itemfields.h"

#include "components/vqcirclechar.h"
#include "components/vqinputdate.h"
#include "components/vqinputnumber.h"
#include "components/vqinputnumericcombobox.h"
#include "components/vqinputtext.h"

#include <QGridLayout>
#include <QVBoxLayout>
#include <cmath>

namespace brimvale {

using namespace varnhold;

namespace fields = itemEditFields;

// The row must outlive this object, because every part's callback writes through the pointer.
ItemFields::ItemFields(itemModel* row, ItemFieldsOptions options)
    : m_row(row), m_options(std::move(options)), m_texts(ItemFieldTexts::lookup())
{
    // focusedFirst picks the one field that starts focused; a name that is not in the list leaves
    // none focused.
    for (const QString& name : fields::all)
        m_focus.add(name, name == m_options.focusedFirst);

    // The decoration is asked from the options here and again at each refresh, so a change shows
    // on the next refresh.
    const InputDecorationTypes deco = m_options.decoration();
    // The picto's first callback does nothing; pressing it only marks the picto as focused.
    m_picto = new VqCircleChar([] {}, [this] { setFocusFlag(fields::picto, true); }, m_options.pictoMargins, m_row->Title);
    // The texts are given whole at the first build: later builds keep what is being typed.
    m_title = new VqInputText(deco, textSetter(&itemModel::Title, fields::title),
                              {.globalFocus = true,
                               .hasFocus = m_focus.get(fields::title),
                               .inputValue = m_row->Title,
                               .onFocusedChange = focusSetter(fields::title)});
    m_date = new VqInputDate({.decorationType = deco,
                              .onChanged =
                                  [this](const LocalDateTime& d) {
                                      m_row->ActionDate = d;
                                      changed(fields::date);
                                  },
                              .onFocusedChange = focusSetter(fields::date)});
    // Amounts and the rate are stored as their absolute values (minus zero as zero).
    const auto amount = [&](double itemModel::*field, double max, const QString& name) {
        return new VqInputCurrency({.decorationType = deco,
                                    .maxValue = max,
                                    .onChanged =
                                        [this, field, name](double v) {
                                            m_row->*field = std::fabs(v);
                                            changed(name);
                                        },
                                    .onFocusedChange = focusSetter(name)});
    };
    // Each deposit gets its own maximum through maxValue, and its own field name for the error and
    // focus keys.
    m_initial = amount(&itemModel::InitialDeposit, initialDepositMax, fields::initialdeposit);
    m_regular = amount(&itemModel::RegularDeposit, regularDepositMax, fields::regulardeposit);
    m_rate = new VqInputDouble({.decorationType = deco,
                                .onChanged =
                                    [this](double v) {
                                        m_row->InterestRate = std::fabs(v);
                                        changed(fields::interestrate);
                                    },
                                .onFocusedChange = focusSetter(fields::interestrate)});
    // The combo box reports whole years, which are stored as a double.
    m_duration = new VqInputNumericComboBox({.decorationType = deco,
                                             .onChanged =
                                                 [this](int years) {
                                                     m_row->Duration = double(years);
                                                     changed(fields::duration);
                                                 },
                                             .onFocusedChange = focusSetter(fields::duration)});
    m_comment = new VqInputText(deco, textSetter(&itemModel::Comment, fields::comment),
                                {.globalFocus = true,
                                 .inputValue = m_row->Comment,
                                 .maxLines = 5,
                                 .multiline = true,
                                 .onFocusedChange = focusSetter(fields::comment)});

    // The object names come from itemEditFields, so the parts share their keys with the error
    // flags and the focus list.
    const std::pair<QWidget*, const QString*> names[] = {
        {m_picto, &fields::picto},       {m_title, &fields::title},
        {m_date, &fields::date},         {m_initial, &fields::initialdeposit},
        {m_regular, &fields::regulardeposit}, {m_rate, &fields::interestrate},
        {m_duration, &fields::duration}, {m_comment, &fields::comment}};
    for (const auto& [w, name] : names)
        w->setObjectName(*name);
}

// The optional widget goes between the amounts grid and the comment; a null one adds nothing
// there.
void ItemFields::addTo(QVBoxLayout* column, QWidget* betweenGridAndComment)
{
    column->addWidget(m_picto, 0, Qt::AlignHCenter);
    column->addWidget(m_title);
    column->addWidget(m_date);
    // The grid holds initial and regular deposit on row 0 and rate and duration on row 1, with
    // both columns stretched equally. Once added, the column's layout owns it.
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(5);
    grid->addWidget(m_initial, 0, 0);
    grid->addWidget(m_regular, 0, 1);
    grid->addWidget(m_rate, 1, 0);
    grid->addWidget(m_duration, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
    if (betweenGridAndComment)
        column->addWidget(betweenGridAndComment);
    column->addWidget(m_comment);
}

void ItemFields::refresh(const BoolStrucList* errors)
{
    const InputDecorationTypes deco = m_options.decoration();
    // A null error list makes every flag false.
    const auto flag = [errors](const QString& name) { return errors && errors->get(name); };
    // The picto is given the current title again, so its initials follow the row.
    m_picto->setProps([] {}, [this] { setFocusFlag(fields::picto, true); }, m_options.pictoMargins, m_row->Title);

    // Each part starts from its current props and overwrites only the label, value, flag, focus
    // and callbacks, so any other props it holds are kept.
    VqInputText::Props title = m_title->props();
    title.labelText = m_texts.title;
    title.inputValue = m_row->Title;
    title.error = flag(fields::title);
    title.errorText = m_texts.titleError;
    title.globalFocus = true;
    title.hasFocus = m_focus.get(fields::title);
    title.onFocusedChange = focusSetter(fields::title);
    m_title->setProps(deco, textSetter(&itemModel::Title, fields::title), title);

    VqInputDate::Props date = m_date->props();
    date.decorationType = deco;
    date.date = m_row->ActionDate;
    date.hasFocus = m_focus.get(fields::date);
    date.labelText = m_texts.date;
    m_date->setProps(date);

    const auto amount = [&](VqInputCurrency* w, double value, const QString& name, const QString& label,
                            const QString& errorText) {
        VqInputCurrency::Props p = w->props();
        p.decorationType = deco;
        p.error = flag(name);
        // With errorTexts off, the amount and rate parts keep the error text they already had; the
        // flag is still set.
        if (m_options.errorTexts)
            p.errorText = errorText;
        p.hasFocus = m_focus.get(name);
        p.value = value;
        p.labelText = label;
        w->setProps(p);
    };
    amount(m_initial, m_row->InitialDeposit, fields::initialdeposit, m_texts.initialDeposit, m_texts.initialDepositError);
    amount(m_regular, m_row->RegularDeposit, fields::regulardeposit, m_texts.regularDeposit, m_texts.regularDepositError);

    VqInputDouble::Props rate = m_rate->props();
    rate.decorationType = deco;
    rate.error = flag(fields::interestrate);
    if (m_options.errorTexts)
        rate.errorText = m_texts.interestRateError;
    rate.hasFocus = m_focus.get(fields::interestrate);
    rate.value = m_row->InterestRate;
    rate.labelText = m_texts.interestRate;
    m_rate->setProps(rate);

    VqInputNumericComboBox::Props duration = m_duration->props();
    duration.decorationType = deco;
    duration.error = flag(fields::duration);
    duration.hasFocus = m_focus.get(fields::duration);
    // The stored double is passed through wholeYears because the combo box holds an integer.
    duration.value = wholeYears(m_row->Duration);
    duration.labelText = m_texts.duration;
    m_duration->setProps(duration);

    VqInputText::Props comment = m_comment->props();
    comment.labelText = m_texts.comment;
    comment.inputValue = m_row->Comment;
    comment.globalFocus = true;
    comment.hasFocus = m_focus.get(fields::comment);
    comment.multiline = true;
    comment.maxLines = 5;
    comment.onFocusedChange = focusSetter(fields::comment);
    // The text setter is given again at each refresh; it writes through the same member pointer,
    // so its target is whatever row m_row points to.
    m_comment->setProps(deco, textSetter(&itemModel::Comment, fields::comment), comment);
}

// The callback carries its field's name, so one setter serves all eight parts.
std::function<void(bool)> ItemFields::focusSetter(const QString& name)
{
    return [this, name](bool focused) { setFocusFlag(name, focused); };
}

std::function<void(const QString&)> ItemFields::textSetter(QString itemModel::*field, const QString& name)
{
    return [this, field, name](const QString& text) {
        m_row->*field = text;
        changed(name);
    };
}

// Unlike ItemEditWidget, nothing is rebuilt here; the owner's onFocusChanged must call refresh if
// the new focus is to show.
void ItemFields::setFocusFlag(const QString& name, bool focused)
{
    m_focus.set(name, focused);
    // The options' callback is copied before it is called, and an empty one is skipped.
    if (auto onFocusChanged = m_options.onFocusChanged)
        onFocusChanged();
}

void ItemFields::changed(const QString& name)
{
    // Only the field's name is reported; the row already holds the new value when onChanged runs.
    if (auto onChanged = m_options.onChanged)
        onChanged(name);
}

} // namespace brimvale
