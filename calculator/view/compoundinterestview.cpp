/*
 * Shows the compound-interest calculator as four overlapping layers in one grid cell: a scrolling
 * list of result cards, the expandable inputs section over its top, a busy overlay, and a floating
 * button placed by hand on desktop. The shared values object is written by the input handlers,
 * recalculated by _updateCalc and passed to the header, the inputs and the cards by build().
 * build() runs in phases: preparing, then layingOut, then idle. refresh() coalesces every request
 * into at most one queued build. The save flow counts edits, so a save that finishes after new
 * typing leaves the button offering "save".
 */
#include "calculator/view/compoundinterestview.h"

#include "calculator/view/chartcards.h"
#include "components/accessibility.h"
#include "components/busyindicator.h"
#include "components/iconfont.h"
#include "components/kit.h"
#include "components/painting.h"
#include "components/textfit.h"
#include "components/theme.h"
#include "components/vqexpandedsection.h"
#include "components/vqflex.h"
#include "components/vqinputnumber.h"
#include "components/vqinputnumericcombobox.h"
#include "components/vqtext.h"
#include "core/async.h"
#include "core/device.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

namespace varnhold {

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
// Used for both the fixed and the expandable padding of the section.
const QMarginsF kSectionPadding{10, 5, 10, 5};
// A 10 px gap under the two amount inputs and the duration box, left for their error texts.
const QMarginsF kBelowInput{0, 0, 0, 10};

// The header's value shrinks from 22 to 12 px and its label from 10 to 8 px, one pixel at a time.
constexpr double kHeaderValueSize = 22;
constexpr double kHeaderSmallestValueSize = 12;
constexpr double kHeaderGap = 3; // on each side of a cell's texts: two cells never touch
constexpr double kHeaderLabelSize = 10;
constexpr double kHeaderSmallestLabelSize = 8;

// The value's size that lets the value and its unit fit inside the cell's gaps: 22 where
// they fit, smaller (amounts of 100 to 999.99, rates of 10 % or more on a 360 px phone).
double headerValueSize(const HeaderCell& cell, const QFont& base, double cellWidth)
{
    // A cell that has no width yet, before its first layout, gets the full size without being
    // measured.
    if (cellWidth <= 0)
        return kHeaderValueSize;
    QFont unit(base);
    // The unit is measured at 14 px, the same size headerCellProps gives textAfter, so the room
    // matches what is painted.
    unit.setPixelSize(14);
    const double unitWidth = cell.unit.isEmpty() ? 0 : QFontMetricsF(unit).horizontalAdvance(cell.unit);
    // For example, a 90 px cell with a 20 px unit leaves 90 - 6 - 20 = 64 px for the value.
    const double room = cellWidth - 2 * kHeaderGap - unitWidth;
    // The max keeps the width positive when the gaps and the unit already fill the cell. The
    // lambda builds the font at each candidate size with weight 600, matching textFontWeight in
    // headerCellProps.
    return fittedFontSize(cell.value, std::max(1.0, room),
                          {.size = kHeaderValueSize, .smallest = kHeaderSmallestValueSize, .step = 1}, [&](double size) {
                              QFont value(base);
                              value.setPixelSize(int(size));
                              value.setWeight(QFont::Weight(600));
                              return value;
                          });
}

// The label's size the same way: 10 where it fits, down to 8 (the long labels on a 360 px
// phone); what is still too long fades.
double headerLabelSize(const HeaderCell& cell, const QFont& base, double cellWidth)
{
    QFont label(base);
    label.setPixelSize(int(kHeaderLabelSize));
    const double labelWidth = QFontMetricsF(label).horizontalAdvance(cell.label);
    const double room = cellWidth - 2 * kHeaderGap;
    if (cellWidth <= 0 || labelWidth <= room)
        return kHeaderLabelSize;
    // Scales the size by the share that fits and rounds down, never below 8. A label 80 px wide at
    // 10 px in 76 px of room gets floor(9.5) = 9. In 64 px of room it gets 8, and anything
    // narrower also gets 8.
    return std::max(kHeaderSmallestLabelSize, std::floor(kHeaderLabelSize * room / labelWidth));
}

// White label above, value, and unit after it at 14 px, with a gap of kHeaderGap on each side.
// Called with an empty cell when the header is first made, so the texts start empty.
VqTextProps headerCellProps(const HeaderCell& cell, double valueSize = kHeaderValueSize,
                            double labelSize = kHeaderLabelSize)
{
    return {.padding = QMarginsF(kHeaderGap, 0, kHeaderGap, 0),
            .textAbove = cell.label,
            .textAboveColor = kWhite,
            .textAboveFontSize = labelSize,
            .textAfter = cell.unit,
            .textAfterColor = kWhite,
            .textAfterFontSize = 14,
            .textColor = kWhite,
            .textFontSize = valueSize,
            .textFontWeight = 600};
}

// The part of the section's shadow that falls on the list under it: the section lies over
// the list, and what its parent paints beyond the section's box lies under the list. Takes
// no pointer events.
class SectionShadowBelow : public QWidget {
public:
    explicit SectionShadowBelow(QWidget* parent) : QWidget(parent)
    {
        // The widget overlaps the top of the list, so clicks must pass through it to the list
        // under it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

    // Along the section's bottom edge (and its corners), as far as the shadow reaches.
    void follow(const QRect& section)
    {
        // Rounded up so that the last partial pixel of the blur is not clipped.
        const int reach = int(std::ceil(boxShadowReach(VqExpandedSection::shadows())));
        m_section = section;
        // QRect::bottom() is the last row inside the section, so the strip starts one pixel below
        // it. It reaches out on the left and right to cover the corners, and it is as tall as the
        // shadow reaches.
        setGeometry(section.left() - reach, section.bottom() + 1, section.width() + 2 * reach, reach);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // In this widget's coordinates the section lies above the strip, so only the part of the
        // shadow below its edge lands inside and gets painted.
        paintBoxShadows(painter, QRectF(m_section.translated(-pos())), 0, VqExpandedSection::shadows());
    }

private:
    QRect m_section;
};

} // namespace

// --- CompoundInterest ----------------------------------------------------------------

CompoundInterest::CompoundInterest(std::shared_ptr<dataCompoundInterestValues> values, bool expanded,
                                   ValuesCallback onValuesChanged, FlagCallback onExpansionChanged,
                                   FlagCallback onEntryUnfocused, bool entryUnfocused, Props props, QWidget* parent)
    : QWidget(parent)
    , m_values(values ? std::move(values) : std::make_shared<dataCompoundInterestValues>())
    , m_expanded(expanded)
    , m_onValuesChanged(std::move(onValuesChanged))
    , m_onExpansionChanged(std::move(onExpansionChanged))
    , m_onEntryUnfocused(std::move(onEntryUnfocused))
    , m_entryUnfocused(entryUnfocused)
    , m_props(std::move(props))
{
    // The first build looks up the texts, seeds the focus and error registries, and makes the
    // parts.
    build();
}

CompoundInterest::~CompoundInterest() = default;

void CompoundInterest::setProps(std::shared_ptr<dataCompoundInterestValues> values, bool expanded,
                                ValuesCallback onValuesChanged, FlagCallback onExpansionChanged,
                                FlagCallback onEntryUnfocused, bool entryUnfocused, Props props)
{
    // A null pointer keeps the current shared values. Everything else is replaced, then a build
    // runs at once.
    if (values)
        m_values = std::move(values);
    m_expanded = expanded;
    m_onValuesChanged = std::move(onValuesChanged);
    m_onExpansionChanged = std::move(onExpansionChanged);
    m_onEntryUnfocused = std::move(onEntryUnfocused);
    m_entryUnfocused = entryUnfocused;
    m_props = std::move(props);
    build();
}

// Coalesces requests: while a build is posted, further calls do nothing.
void CompoundInterest::refresh()
{
    // The part of a build before its layout takes every change made so far: a request
    // from there (the calculation, the busy flag) is already being served.
    if (m_phase == Phase::preparing || m_rebuildPosted)
        return;
    m_rebuildPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A direct build in the meantime cleared the flag and already took the changes, so the
            // posted one is skipped. Qt drops the call if this widget is destroyed first.
            if (m_rebuildPosted)
                build();
        },
        Qt::QueuedConnection);
}

void CompoundInterest::build()
{
    // Cleared first: a refresh made during the layout phase posts a new build instead of being
    // lost.
    m_rebuildPosted = false;
    m_phase = Phase::preparing;
    // Callbacks to the page may destroy this widget, so it is checked after each one.
    QPointer<CompoundInterest> self(this);

    if (!m_firstBuild) {
        _updateCalc();
        // A one-shot request from the page. It is reset before the callback, and the callback is
        // told false.
        if (m_entryUnfocused) {
            m_entryUnfocused = false;
            m_focus.allUnFocus();
            // Copied first, because the call can reach setProps, which replaces the stored
            // function while it runs.
            if (auto callback = m_onEntryUnfocused)
                callback(false);
            if (!self)
                return;
        }
    } else {
        m_firstBuild = false;
        m_texts = CompoundInterestTexts::lookup();
        const std::array<const QString*, 4> names{&kInitialDepositName, &kRegularDepositName, &kInterestRateName,
                                                  &kDurationName};
        // Seeded only when empty, so entries made earlier keep their state. Keys are the inputs'
        // object names.
        if (m_focus.items().empty())
            for (const QString* n : names)
                m_focus.add(*n, false);
        if (m_errors.items.empty())
            for (const QString* n : names)
                m_errors.add(*n, false);
        _updateCalc();
    }
    // Moving to another record clears modified, so the button offers "new". An id of -1 leaves the
    // current one.
    if (m_props.id != -1 && m_props.id != m_currentId) {
        m_modified = false;
        m_currentId = m_props.id;
    }

    // From here on, refresh() posts a build instead of returning.
    m_phase = Phase::layingOut;
    // The parts are made once, on the first build, and updated on every build after that.
    if (!m_list)
        makeParts();
    buildHeader();
    buildInputs();
    buildCards();
    // Stops if anything run during these steps destroyed the view.
    if (!self)
        return;
    const QRgb primary = theme().primaryColor;
    // When the section finishes or reverses its animation, or changes size, the list's top follows
    // it. Collapsing drops the inputs' focus. A finished animation also passes the focus state to
    // m_focus.toPrint().
    m_section->setProps({.backColor = primary,
                         .expandableColor = primary,
                         .expandablePadding = kSectionPadding,
                         .expanded = m_expanded,
                         .fixedPadding = kSectionPadding,
                         .iconColor = kWhite,
                         .onAnimationCompleted =
                             [this](QSize section, QSize, QSize) {
                                 takeHeaderHeight(section.height());
                                 m_focus.toPrint();
                             },
                         .onAnimationDismissed = [this](QSize section, QSize, QSize) { takeHeaderHeight(section.height()); },
                         .onAnimationForward = [](QSize, QSize, QSize) {},
                         .onAnimationReverse = [this](QSize, QSize, QSize) { dropFocus(); },
                         .onExpansionChanged = [this](bool flag) { _onExpansionChanged(flag); },
                         .onSizeChanged = [this](QSize section) { takeHeaderHeight(section.height()); }});
    m_busyIndicator->setProps(m_busy);
    const bool desktop = Device::isDesktop();
    // The button exists on every device but is shown only on desktop. It shows save while there
    // are unsaved edits, and new otherwise.
    if (desktop)
        m_fab->setProps(m_modified ? saveIconCode : newIconCode, m_modified ? fabSaveTooltip() : fabNewTooltip());
    applyVisible(m_fab, desktop);
    m_phase = Phase::idle;
}

void CompoundInterest::makeParts()
{
    // Every layer is added to cell 0,0, so they overlap. The order they are created and added in
    // sets their stacking.
    auto* stack = new QGridLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    // 1. The scrolling list of the cards, under the inputs section.
    m_list = new QScrollArea(this);
    m_list->setObjectName(QStringLiteral("list"));
    m_list->setWidgetResizable(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Not a Tab stop of its own (it would show nothing): Tab goes to the cards' controls,
    // whose unused keys (Page Down, Ctrl+End) still scroll it.
    m_list->setFocusPolicy(Qt::NoFocus);
    // The content widget is the one that grows with the cards, and the scroll area scrolls it.
    m_listContent = new QWidget;
    m_listContent->setObjectName(QStringLiteral("listContent"));
    m_listLayout = new QVBoxLayout(m_listContent);
    m_listLayout->setSpacing(0);
    const dataCompoundInterestValues& v = *m_values;
    m_distribution = new DistributionChart(v, m_texts.distributionChartTitle, m_texts.totalAmount, m_texts.totalDeposit,
                                           m_texts.totalInterest);
    m_distribution->setObjectName(QStringLiteral("distributionChart"));
    m_evolution = new EvolutionChart(v, m_texts.evolutionChartTitle, m_texts.deposit, m_texts.interest);
    m_evolution->setObjectName(QStringLiteral("evolutionChart"));
    std::vector<OwnedWidget> pair;
    pair.emplace_back(m_distribution);
    pair.emplace_back(m_evolution);
    const bool desktop = Device::isDesktop();
    // Side by side on desktop, one above the other elsewhere.
    m_cards = new VqFlex(desktop, std::move(pair), desktop ? Qt::Horizontal : Qt::Vertical);
    m_cards->setObjectName(QStringLiteral("cards"));
    m_table = new DataTable(v, m_texts.tableTitle, m_texts.tableRank, m_texts.deposit, m_texts.interest,
                            m_texts.tableTotal);
    m_table->setObjectName(QStringLiteral("dataTable"));
    // A scrolling list gives its items the height they ask for: squeezed to the viewport,
    // the cards would shrink to their least height and cut the table off.
    for (QWidget* item : {static_cast<QWidget*>(m_cards), static_cast<QWidget*>(m_table)}) {
        item->setSizePolicy(item->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
        m_listLayout->addWidget(item);
    }
    // Keeps the cards at the top when they are shorter than the viewport.
    m_listLayout->addStretch(1);
    m_list->setWidget(m_listContent);
    // Presses on either widget drop the inputs' focus (see eventFilter).
    m_list->viewport()->installEventFilter(this);
    m_listContent->installEventFilter(this);
    stack->addWidget(m_list, 0, 0);

    // 2. The inputs section over the top of the list.
    m_section = new VqExpandedSection({.expandableChild = _getExpandedSectionChild(),
                                       .expanded = m_expanded,
                                       .fixedChild = _getExpandedSectionTitle()},
                                      this);
    m_section->setObjectName(QStringLiteral("section"));
    // Its resizes and moves drive the list's top margin and the shadow strip.
    m_section->installEventFilter(this);
    stack->addWidget(m_section, 0, 0, Qt::AlignTop);
    m_shadowBelow = new SectionShadowBelow(this);
    m_shadowBelow->setObjectName(QStringLiteral("sectionShadow"));
    // The strip is not in the grid. eventFilter places it under the section's bottom edge.
    m_shadowBelow->stackUnder(m_section);

    // 3. The busy overlay, 4. the desktop button.
    m_busyIndicator = busyIndicator(m_busy, this);
    m_busyIndicator->setObjectName(QStringLiteral("busy"));
    stack->addWidget(m_busyIndicator, 0, 0);
    // Kept out of the grid: layOutOverlays sets its geometry on each resize.
    m_fab = new CalculatorFab(this);
    m_fab->setObjectName(QStringLiteral("fab"));
    connect(m_fab, &QAbstractButton::clicked, this, [this] {
        if (m_modified)
            _onSave();
        else
            _onNew();
    });
    // Kept above every other layer.
    m_fab->raise();
    layOutOverlays();
}

OwnedWidget CompoundInterest::_getExpandedSectionTitle()
{
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("headerRow"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    static const std::array<const char*, 4> names{"initialdepositCell", "regulardepositCell", "interestrateCell",
                                                  "durationCell"};
    // Four cells with equal stretch share the row. buildHeader fills them in.
    for (size_t i = 0; i < m_headerCells.size(); ++i) {
        auto* cell = new VqText(QString(), headerCellProps({}));
        cell->setObjectName(QLatin1String(names[i]));
        row->addWidget(cell, 1);
        m_headerCells[i] = cell;
    }
    m_header = header;
    // The cells' width decides the values' size.
    header->installEventFilter(this);
    return OwnedWidget(header);
}

OwnedWidget CompoundInterest::_getExpandedSectionChild()
{
    auto* inputs = new QWidget;
    inputs->setObjectName(QStringLiteral("inputs"));
    // Two columns of equal stretch with a fixed 10 px column between them. Columns 0 and 2 hold
    // the fields.
    auto* grid = new QGridLayout(inputs);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    grid->setColumnStretch(0, 1);
    grid->setColumnMinimumWidth(1, 10);
    grid->setColumnStretch(2, 1);
    const auto ignore = [](auto) {};
    // Made with no-op handlers. buildInputs gives them their real props on every build.
    m_initialInput = new VqInputCurrency({.onChanged = ignore, .onFocusedChange = ignore});
    m_regularInput = new VqInputCurrency({.onChanged = ignore, .onFocusedChange = ignore});
    m_rateInput = new VqInputDouble({.onChanged = ignore, .onFocusedChange = ignore});
    m_durationInput = new VqInputNumericComboBox({.onChanged = ignore, .onFocusedChange = ignore});
    // The object names are the same keys the focus and error registries use.
    m_initialInput->setObjectName(kInitialDepositName);
    m_regularInput->setObjectName(kRegularDepositName);
    m_rateInput->setObjectName(kInterestRateName);
    m_durationInput->setObjectName(kDurationName);
    // At the top of their cells: the error text under one field makes its row taller
    // without moving the field beside it, so the two columns stay level.
    grid->addWidget(m_initialInput, 0, 0, Qt::AlignTop);
    grid->addWidget(m_regularInput, 0, 2, Qt::AlignTop);
    grid->addWidget(m_rateInput, 1, 0, Qt::AlignTop);
    grid->addWidget(m_durationInput, 1, 2, Qt::AlignTop);
    m_inputs = inputs;
    return OwnedWidget(inputs);
}

void CompoundInterest::buildHeader()
{
    // Only the cells whose text changed are built again: each build lays the header out anew.
    const std::array<HeaderCell, 4> cells = headerCells(*m_values, m_texts);
    // A screen reader hears the header toggle by its captions, and each value with its own.
    QStringList captions;
    for (const HeaderCell& cell : cells)
        captions << cell.label;
    // The header is the section's toggle, so its name lists the four captions joined by ", ".
    if (m_header)
        m_header->setAccessibleName(captions.join(QStringLiteral(", ")));
    for (size_t i = 0; i < cells.size(); ++i) {
        VqText* cell = m_headerCells[i];
        if (!cell)
            continue;
        // Sizes depend on the cell's current width. A cell is set again only when its text, its
        // value size or its label size changed, so a resize that changes no size costs nothing.
        const double size = headerValueSize(cells[i], cell->font(), cell->width());
        const double labelSize = headerLabelSize(cells[i], cell->font(), cell->width());
        if (m_shownHeader[i] != cells[i] || m_headerValueSizes[i] != size || m_headerLabelSizes[i] != labelSize) {
            cell->setProps(cells[i].value, headerCellProps(cells[i], size, labelSize));
            // Read aloud as label, value, then unit, for example "label 1000 unit". An empty unit
            // is left out with its space.
            const QString heard = cells[i].label + u' ' + cells[i].value + (cells[i].unit.isEmpty() ? QString() : u' ' + cells[i].unit);
            setAccessible(cell, {.role = QAccessible::StaticText, .name = heard});
            m_shownHeader[i] = cells[i];
            m_headerValueSizes[i] = size;
            m_headerLabelSizes[i] = labelSize;
        }
    }
}

void CompoundInterest::buildInputs()
{
    // Nothing to do before the inputs grid exists.
    if (!m_initialInput)
        return;
    const dataCompoundInterestValues& v = *m_values;
    const TextStyle white{.color = inputTextColor};
    // One handler factory serves all three numeric fields, through a pointer to the member it
    // writes.
    const auto amount = [this](double dataCompoundInterestValues::*field) {
        return [this, field](double value) { onAmountChanged(field, value); };
    };
    const auto focusOf = [this](const QString& name) {
        return [this, name](bool flag) { onFocusChanged(name, flag); };
    };
    const auto amountProps = [&](const QString& name, double value, const QString& label, const QString& errorText,
                                 double maxValue, double dataCompoundInterestValues::*field) {
        return VqInputCurrency::Props{.decorationType = InputDecorationTypes::roundborderwhite1,
                                      .error = m_errors.get(name),
                                      .errorText = errorText,
                                      .hasFocus = m_focus.get(name),
                                      .value = value,
                                      .labelText = label,
                                      .maxValue = maxValue,
                                      .onChanged = amount(field),
                                      .onFocusedChange = focusOf(name),
                                      .padding = kBelowInput,
                                      .cursorColor = cursorColor,
                                      .inputTextStyle = white};
    };
    // An input whose shown state is the one it has is left alone: laying a field out
    // again costs more than everything else an edit changes.
    const auto changed = [this](size_t index, const QString& name, double value) {
        // The look includes the theme's primary colour, so a theme change also sets the fields
        // again.
        InputLook look{m_errors.get(name), m_focus.get(name), value, theme().primaryColor};
        if (m_inputLooks[index] == look)
            return false;
        m_inputLooks[index] = look;
        return true;
    };
    if (changed(0, kInitialDepositName, v.initialdeposit))
        m_initialInput->setProps(amountProps(kInitialDepositName, v.initialdeposit, m_texts.initialDeposit,
                                             m_texts.initialDepositError(), amountMaxValue,
                                             &dataCompoundInterestValues::initialdeposit));
    if (changed(1, kRegularDepositName, v.regulardeposit))
        m_regularInput->setProps(amountProps(kRegularDepositName, v.regulardeposit, m_texts.regularDeposit,
                                             m_texts.regularDepositError(), regularMaxValue,
                                             &dataCompoundInterestValues::regulardeposit));
    if (changed(2, kInterestRateName, v.interestrate))
        m_rateInput->setProps({.decorationType = InputDecorationTypes::roundborderwhite1,
                           .error = m_errors.get(kInterestRateName),
                           .errorText = m_texts.interestRateError(),
                           .hasFocus = m_focus.get(kInterestRateName),
                           .value = v.interestrate,
                           .labelText = m_texts.interestRate,
                           .onChanged = amount(&dataCompoundInterestValues::interestrate),
                           .onFocusedChange = focusOf(kInterestRateName),
                           .cursorColor = cursorColor,
                           .inputTextStyle = white});
    // Duration is compared and shown in whole years, so a change that rounds to the same year
    // leaves the box alone.
    if (changed(3, kDurationName, wholeYears(v.duration)))
        m_durationInput->setProps({.decorationType = InputDecorationTypes::roundborderwhite1,
                               .error = m_errors.get(kDurationName),
                               .hasFocus = m_focus.get(kDurationName),
                               .value = wholeYears(v.duration),
                               .labelText = m_texts.duration,
                               .onChanged =
                                   [this](int n) {
                                       // The box gives whole years and writes them straight into
                                       // the values, without the sign or equality checks that the
                                       // amounts get.
                                       m_values->duration = double(n);
                                       afterValueChange();
                                   },
                               .onFocusedChange = focusOf(kDurationName),
                               .padding = kBelowInput,
                               .backColor = theme().primaryColor,
                               .iconColor = kWhite,
                               .textColor = kWhite});
}

void CompoundInterest::buildCards()
{
    const dataCompoundInterestValues& v = *m_values;
    const bool desktop = Device::isDesktop();
    // The list starts below the section: a 48 px header gives a 58 px top margin. The 80 px at the
    // bottom is the same on every build.
    m_listLayout->setContentsMargins(5, int(std::ceil(m_headerHeight + 10)), 5, 80);
    m_distribution->setProps(v, m_texts.distributionChartTitle, m_texts.totalAmount, m_texts.totalDeposit,
                             m_texts.totalInterest);
    m_evolution->setProps(v, m_texts.evolutionChartTitle, m_texts.deposit, m_texts.interest);
    m_cards->setProps(desktop, {}, desktop ? Qt::Horizontal : Qt::Vertical);
    m_table->setProps(v, m_texts.tableTitle, m_texts.tableRank, m_texts.deposit, m_texts.interest, m_texts.tableTotal);
}

void CompoundInterest::onAmountChanged(double dataCompoundInterestValues::*field, double value)
{
    // The fields report what was typed; a sign can only come from elsewhere. A field that
    // only took the focus reads back the value it holds: that is no change, and must not
    // turn "new" into "save".
    const double taken = std::fabs(value);
    // For example, -500 is stored as 500. If 500 is already stored, nothing happens.
    if ((*m_values).*field == taken)
        return;
    (*m_values).*field = taken;
    afterValueChange();
}

void CompoundInterest::afterValueChange()
{
    // The order matters: a build is queued first, then the page hears of the change, then the
    // calculation runs, but only if the page's callback did not destroy the view.
    refresh();
    QPointer<CompoundInterest> self(this);
    _onValuesChanged(); // the page hears of it before anything is calculated
    if (self)
        _updateCalc();
}

void CompoundInterest::onFocusChanged(const QString& name, bool flag)
{
    // The focus state is recorded and a build queued. Only a change on the duration box also calls
    // m_focus.toPrint().
    m_focus.set(name, flag);
    refresh();
    if (name == kDurationName)
        m_focus.toPrint();
}

void CompoundInterest::dropFocus()
{
    m_focus.allUnFocus();
    refresh();
}

void CompoundInterest::_updateCalc()
{
    // A negative initial deposit flags that field's error whatever the other values are.
    m_errors.set(kInitialDepositName, m_values->initialdeposit < 0);
    if (dataCompoundInterestDatas::isValid(*m_values)) {
        // The calculation runs synchronously, with busy set around it. Every refresh here falls
        // into the same queued build.
        busyState(true);
        // The calculation shares the view's values object rather than a snapshot of it.
        m_datas.values = m_values;
        m_datas.calculation();
        busyState(false);
        refresh();
    } else if (m_busy) {
        // Cleared whatever the values: a view made with invalid ones must not keep its
        // own inputs under the phone's barrier.
        busyState(false);
    }
}

void CompoundInterest::busyState(bool flag)
{
    m_busy = flag;
    refresh();
}

void CompoundInterest::_onValuesChanged()
{
    // No callback during construction, but the edit still marks the record modified and is
    // counted. settleSave uses the count.
    if (!m_firstBuild && m_onValuesChanged) {
        const ValuesCallback callback = m_onValuesChanged;
        QPointer<CompoundInterest> self(this);
        callback(*m_values);
        if (!self)
            return;
    }
    m_modified = true;
    ++m_edits;
}

void CompoundInterest::_onExpansionChanged(bool flag)
{
    // Stored even during the first build. The page is told only after the first build.
    m_expanded = flag;
    if (!m_firstBuild && m_onExpansionChanged) {
        const FlagCallback callback = m_onExpansionChanged;
        callback(flag);
    }
}

void CompoundInterest::_onSave()
{
    // With no save handler, "saving" just clears modified and turns the button back to "new".
    if (m_firstBuild || !m_props.onSave) {
        m_modified = false;
        refresh();
        return;
    }
    const SaveCallback callback = m_props.onSave;
    QCoro::Task<bool> save = callback(*m_values);
    // The save runs detached. settleSave receives the edit count taken now.
    startDetached(settleSave(QPointer<CompoundInterest>(this), m_edits, std::move(save)), QStringLiteral("save"));
}

QCoro::Task<void> CompoundInterest::settleSave(QPointer<CompoundInterest> self, int edits, QCoro::Task<bool> save)
{
    // If the save started at 3 edits, a keystroke during it makes 4. The save succeeds, but 4
    // differs from 3, so modified stays set.
    const bool saved = co_await std::move(save);
    // Input typed while the save ran is not saved yet: the button keeps offering it.
    if (!saved || !self || self->m_edits != edits)
        co_return;
    self->m_modified = false;
    self->refresh();
}

void CompoundInterest::_onNew()
{
    QPointer<CompoundInterest> self(this);
    // The page is told first and may destroy the view.
    if (!m_firstBuild && m_props.onNew) {
        const std::function<void()> callback = m_props.onNew;
        callback();
        if (!self)
            return;
    }
    // After "new" there is no current record, and the button offers "save".
    m_currentId = -1;
    m_modified = true;
    refresh();
}

QWidget* CompoundInterest::section() const { return m_section; }

QString CompoundInterest::_getPeriodYearLabel() const
{
    // Takes the year suffix from the stored duration, including any fractional part.
    return yearSuffix(m_values->duration);
}

void CompoundInterest::takeHeaderHeight(double height)
{
    // Equal heights are ignored, so repeated resize and animation reports cost nothing.
    if (height == m_headerHeight)
        return;
    m_headerHeight = height;
    // Only the list's top follows the section: no need to build everything again.
    if (m_listLayout)
        m_listLayout->setContentsMargins(5, int(std::ceil(m_headerHeight + 10)), 5, 80);
}

void CompoundInterest::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOutOverlays();
}

void CompoundInterest::layOutOverlays()
{
    if (!m_fab)
        return;
    const QSize s = m_fab->sizeHint();
    // Placed fabEnd from the right edge and fabBottom from the bottom edge, at its size hint.
    m_fab->setGeometry(width() - int(fabEnd) - s.width(), height() - int(fabBottom) - s.height(), s.width(),
                       s.height());
}

bool CompoundInterest::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_header && event->type() == QEvent::Resize) {
        // The header cells' widths changed, so the value and label sizes are fitted again.
        buildHeader();
    } else if (watched == m_section && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        // The section's real height, from its first layout on (a closed section reports
        // no animation, so 48 would otherwise stay).
        takeHeaderHeight(m_section->height());
        if (m_shadowBelow)
            static_cast<SectionShadowBelow*>(m_shadowBelow)->follow(m_section->geometry());
    } else if ((watched == m_listContent || (m_list && watched == m_list->viewport()))
               && event->type() == QEvent::MouseButtonPress) {
        // A press on the list, outside every card control, takes the focus away from the inputs.
        dropFocus();
    }
    // Nothing is consumed: the watched widgets still get every event.
    return QWidget::eventFilter(watched, event);
}

} // namespace varnhold
