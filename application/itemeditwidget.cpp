/*
 * Edits a private copy of the row through eight input parts, laid out in one column with the four
 * amounts in a two-by-two grid. Each part writes its value into the copy and calls dataChanged,
 * which hands the copy to the owner's callback. Each focus change is recorded in the focus list
 * and then rebuilds the props of every part through refreshFields, which also reads the owner's
 * error flags. The amount, rate and duration labels are read once in the constructor; the other
 * labels are read at each refresh.
 */
#include "application/itemeditwidget.h"

#include "application/setting.h"
#include "calculator/view/calculatortexts.h"
#include "components/vqcirclechar.h"
#include "components/vqinputdate.h"
#include "components/vqinputnumber.h"
#include "components/vqinputnumericcombobox.h"
#include "components/vqinputtext.h"
#include "core/translations.h"

#include <QGridLayout>
#include <QVBoxLayout>
#include <cmath>

namespace brimvale {

using namespace varnhold;

namespace fields = itemEditFields;

ItemEditWidget::ItemEditWidget(const itemModel& row, const BoolStrucList* errors,
                               std::function<void(const itemModel&)> onChanged, QWidget* parent)
    : QWidget(parent), m_row(row), m_errors(errors), m_onChanged(std::move(onChanged))
{
    // Only the title starts focused, and the list follows the form's order.
    for (const QString& name : {fields::picto, fields::title, fields::date, fields::initialdeposit,
                                fields::regulardeposit, fields::interestrate, fields::duration, fields::comment})
        m_focus.add(name, name == fields::title);
    auto& tr = lingua();
    // The four amount labels and the word used in the error texts are read once here;
    // refreshFields reuses them.
    m_labelInitial = tr.commontext(QStringLiteral("compoundinterestwidget.initialdeposit"), QStringLiteral("Dépôt initial"));
    m_labelRegular =
        tr.commontext(QStringLiteral("compoundinterestwidget.regulardeposit"), QStringLiteral("Dépôts réguliers"));
    m_labelRate = tr.commontext(QStringLiteral("compoundinterestwidget.interestrate"), QStringLiteral("Taux de rendement"));
    m_labelDuration = tr.commontext(QStringLiteral("compoundinterestwidget.duration"), QStringLiteral("Durée"));
    m_valueWord = tr.commontext(QStringLiteral("value"), QStringLiteral("valeur"));

    // The decoration type is read from the settings here and again at each refresh, so a changed
    // setting shows on the next refresh.
    const InputDecorationTypes deco = setting::data().userInterface.inputDecorationType;
    auto noop = [] {};
    // Each text part gets a callback that writes the typed text into its field of the copy and
    // then reports the change.
    auto textChanged = [this](QString* field) { return textSetter(field); };
    // The circle is built from the row's title. Pressing it only marks the picto as focused; its
    // first callback does nothing.
    m_picto = new VqCircleChar(noop, [this] { setFocusFlag(fields::picto, true); }, QMarginsF(0, 0, 0, 10), m_row.Title);
    // The texts are given whole at the first build: later builds keep what is being typed.
    VqInputText::Props title{.globalFocus = true, .hasFocus = true, .inputValue = m_row.Title};
    title.onFocusedChange = [this](bool f) { setFocusFlag(fields::title, f); };
    m_title = new VqInputText(deco, textChanged(&m_row.Title), title);
    m_date = new VqInputDate({.decorationType = deco,
                              .onChanged =
                                  [this](const LocalDateTime& d) {
                                      m_row.ActionDate = d;
                                      dataChanged();
                                  },
                              .onFocusedChange = [this](bool f) { setFocusFlag(fields::date, f); }});
    // Amounts and the rate are stored as their absolute values (minus zero as zero).
    auto amount = [this](double* field, double max, const QString& name) {
        VqInputCurrency::Props p;
        p.maxValue = max;
        // field points into m_row, a member of this widget, so the callback stays valid as long as
        // the widget lives.
        p.onChanged = [this, field](double v) {
            *field = std::fabs(v);
            dataChanged();
        };
        p.onFocusedChange = [this, name](bool f) { setFocusFlag(name, f); };
        return new VqInputCurrency(p);
    };
    // The two deposits take different caps through maxValue: up to 9999999 for the initial deposit
    // and up to 99999 for the regular one.
    m_initial = amount(&m_row.InitialDeposit, 9999999, fields::initialdeposit);
    m_regular = amount(&m_row.RegularDeposit, 99999, fields::regulardeposit);
    {
        VqInputDouble::Props p;
        p.onChanged = [this](double v) {
            m_row.InterestRate = std::fabs(v);
            dataChanged();
        };
        p.onFocusedChange = [this](bool f) { setFocusFlag(fields::interestrate, f); };
        m_rate = new VqInputDouble(p);
    }
    {
        VqInputNumericComboBox::Props p;
        p.onChanged = [this](int n) {
            // The combo box gives whole years, which are stored as a double; refreshFields turns
            // them back with wholeYears.
            m_row.Duration = double(n);
            dataChanged();
        };
        p.onFocusedChange = [this](bool f) { setFocusFlag(fields::duration, f); };
        m_duration = new VqInputNumericComboBox(p);
    }
    // The comment field is multiline with at most 5 lines. It does not ask for focus at first;
    // only the title does.
    VqInputText::Props comment{.globalFocus = true, .inputValue = m_row.Comment, .maxLines = 5, .multiline = true};
    comment.onFocusedChange = [this](bool f) { setFocusFlag(fields::comment, f); };
    m_comment = new VqInputText(deco, textChanged(&m_row.Comment), comment);

    // The object names come from itemEditFields, so the parts are found by the same keys as the
    // error flags and the focus list.
    const std::pair<QWidget*, const QString*> names[] = {{m_picto, &fields::picto},     {m_title, &fields::title},
                                                         {m_date, &fields::date},       {m_initial, &fields::initialdeposit},
                                                         {m_regular, &fields::regulardeposit}, {m_rate, &fields::interestrate},
                                                         {m_duration, &fields::duration}, {m_comment, &fields::comment}};
    for (const auto& [w, name] : names)
        w->setObjectName(*name);

    // The column holds the centred picto, the title and the date, then the grid: initial and
    // regular deposit on row 0, rate and duration on row 1, with both columns stretched equally.
    // The comment comes last.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_picto, 0, Qt::AlignHCenter);
    column->addWidget(m_title);
    column->addWidget(m_date);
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
    column->addWidget(m_comment);
    // This first refresh fills in the labels, the error flags and the error texts that the
    // constructor left out.
    refreshFields();
}

QWidget* ItemEditWidget::titleEditor() const { return m_title->editor(); }

QLineEdit* ItemEditWidget::titleLine() const { return m_title->lineEdit(); }

void ItemEditWidget::refreshFields()
{
    const InputDecorationTypes deco = setting::data().userInterface.inputDecorationType;
    // Without an error list, every flag reads false.
    auto flag = [this](const QString& name) { return m_errors && m_errors->get(name); };
    // The picto is given the current title again, so its initials follow what is being typed.
    m_picto->setProps([] {}, [this] { setFocusFlag(fields::picto, true); }, QMarginsF(0, 0, 0, 10), m_row.Title);

    // Each part starts from its current props and overwrites only what the row, the flags, the
    // focus list and the texts decide; any other props the part holds are kept.
    VqInputText::Props title = m_title->props();
    title.labelText = lingua().text(QStringLiteral("pages.edit.labels.title"));
    title.inputValue = m_row.Title;
    title.error = flag(fields::title);
    title.errorText = lingua().text(QStringLiteral("pages.edit.errors.title"));
    title.globalFocus = true;
    // hasFocus comes from the focus list, so the field that last reported focus keeps it through
    // the rebuild.
    title.hasFocus = m_focus.get(fields::title);
    title.onFocusedChange = [this](bool f) { setFocusFlag(fields::title, f); };
    m_title->setProps(deco, textSetter(&m_row.Title), title);

    VqInputDate::Props date = m_date->props();
    date.decorationType = deco;
    date.date = m_row.ActionDate;
    date.hasFocus = m_focus.get(fields::date);
    date.labelText = lingua().text(QStringLiteral("pages.edit.labels.date"));
    m_date->setProps(date);

    auto amount = [&](VqInputCurrency* w, double value, const QString& name, const QString& label,
                      const QString& errorText) {
        VqInputCurrency::Props p = w->props();
        p.decorationType = deco;
        p.error = flag(name);
        p.errorText = errorText;
        p.hasFocus = m_focus.get(name);
        p.value = value;
        p.labelText = label;
        w->setProps(p);
    };
    // The error texts are built around the translated word for "value". With the fallback word,
    // the regular deposit reads "0 < valeur < 100K".
    amount(m_initial, m_row.InitialDeposit, fields::initialdeposit, m_labelInitial,
           QStringLiteral("1K < ") + m_valueWord + QStringLiteral(" < 10M"));
    amount(m_regular, m_row.RegularDeposit, fields::regulardeposit, m_labelRegular,
           QStringLiteral("0 < ") + m_valueWord + QStringLiteral(" < 100K"));

    // The rate follows the same pattern as the amounts: current props, then the decoration, flag,
    // error text, focus, value and label.
    VqInputDouble::Props rate = m_rate->props();
    rate.decorationType = deco;
    rate.error = flag(fields::interestrate);
    rate.errorText = QStringLiteral("0.00% < ") + m_valueWord + QStringLiteral(" < 99,99%");
    rate.hasFocus = m_focus.get(fields::interestrate);
    rate.value = m_row.InterestRate;
    rate.labelText = m_labelRate;
    m_rate->setProps(rate);

    VqInputNumericComboBox::Props duration = m_duration->props();
    duration.decorationType = deco;
    duration.error = flag(fields::duration);
    duration.hasFocus = m_focus.get(fields::duration);
    // The stored double is passed through wholeYears because the combo box holds an integer.
    duration.value = wholeYears(m_row.Duration);
    duration.labelText = m_labelDuration;
    m_duration->setProps(duration);

    VqInputText::Props comment = m_comment->props();
    comment.labelText = lingua().text(QStringLiteral("pages.edit.labels.comment"));
    comment.inputValue = m_row.Comment;
    comment.globalFocus = true;
    comment.hasFocus = m_focus.get(fields::comment);
    comment.multiline = true;
    comment.maxLines = 5;
    // The focus callback and the text setter are given again at each refresh, just as in the
    // constructor, so the rebuilt part still writes into m_row.
    comment.onFocusedChange = [this](bool f) { setFocusFlag(fields::comment, f); };
    m_comment->setProps(deco, textSetter(&m_row.Comment), comment);
}

std::function<void(const QString&)> ItemEditWidget::textSetter(QString* field)
{
    // The callback holds the address of a field inside m_row, so it is valid only while the widget
    // lives.
    return [this, field](const QString& t) {
        *field = t;
        dataChanged();
    };
}

// A field losing focus clears its flag as well, so after a move the focus list has the new field
// set.
void ItemEditWidget::setFocusFlag(const QString& name, bool focused)
{
    m_focus.set(name, focused);
    // Every focus change, gained or lost, rebuilds all eight parts.
    refreshFields();
}

// The callback is copied before it is called, so it stays alive even if the owner replaces
// m_onChanged while it runs. An empty callback is skipped.
void ItemEditWidget::dataChanged()
{
    // The owner puts the row back into its data set, checks it and refreshes the fields.
    if (auto onChanged = m_onChanged)
        onChanged(m_row);
}

} // namespace brimvale
