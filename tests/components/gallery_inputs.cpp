// The input fields for the gallery: every preset of the text field in its states, the
// amount and rate fields, the date and year-count fields, and the two date pickers.
// Each sample is grabbed in a window of its own, so that each focused one really holds
// the keyboard focus, and the samples are put together in a grid.
#include "components/datepicker.h"
#include "components/inputdecoration.h"
#include "components/vqinputdate.h"
#include "components/vqinputnumber.h"
#include "components/vqinputnumericcombobox.h"
#include "components/vqinputtext.h"
#include "core/device.h"
#include "core/ui/navigator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFont>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cstdio>
#include <functional>
#include <vector>

using namespace varnhold;

namespace {

// Width of every sample window and of every grid column; columns are spaced cellWidth + 4 apart.
constexpr int cellWidth = 230;
// Left band of the sheet that holds the row captions.
constexpr int captionWidth = 150;
constexpr QRgb calculatorBlue = 0xFF1565C0;

// Six rounds of event processing let layout, focus and repaint settle before a size is read or a
// grab is taken.
void settle()
{
    for (int i = 0; i < 6; ++i)
        QApplication::processEvents();
}

// One field in a window of its own, grabbed after it has settled. A field not meant to
// be focused leaves the keyboard to an empty widget before it.
QImage grabSample(QWidget* field, QRgb background, bool focused)
{
    // The window lives on the stack; the layout reparents field to it, so each field is deleted
    // when this function returns.
    QWidget window;
    // The 1×1 widget sits at the top-left inside the 6-pixel margin, so it takes focus away from
    // the field without covering it in the grab.
    auto* elsewhere = new QWidget(&window);
    elsewhere->setFocusPolicy(Qt::StrongFocus);
    elsewhere->setGeometry(0, 0, 1, 1);
    if (!focused)
        elsewhere->setFocus();
    window.setAutoFillBackground(true);
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(background));
    window.setPalette(pal);
    auto* column = new QVBoxLayout(&window);
    column->setSizeConstraint(QLayout::SetNoConstraint); // the window's size is set below
    column->setContentsMargins(6, 6, 6, 6);
    column->addWidget(field);
    column->addStretch();
    // First sizing, from the height the field asks for at the fixed cell width.
    window.resize(cellWidth, window.sizeHint().height());
    window.show();
    window.activateWindow();
    settle();
    if (focused) {
        // The first descendant that accepts tab focus, in findChildren order, gets the focus; if
        // none does, the field is grabbed unfocused.
        const auto children = field->findChildren<QWidget*>();
        for (QWidget* w : children) {
            if (w->focusPolicy() & Qt::TabFocus) {
                w->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
        settle();
    }
    // Sized again because a focused field can ask for a different height, e.g. when its error text
    // is left empty.
    window.resize(cellWidth, window.sizeHint().height());
    settle();
    // The image is cellWidth wide and includes the 6-pixel margins and the background colour.
    return window.grab().toImage();
}

QFont captionFont()
{
    QFont f = QApplication::font();
    f.setPixelSize(10);
    return f;
}

// A grid of samples: a caption per row, a heading per column.
class Grid {
public:
    explicit Grid(QStringList headings) : m_headings(std::move(headings)) {}

    void addRow(const QString& caption, std::vector<QImage> cells) { m_rows.push_back({caption, std::move(cells)}); }

    // Width is captionWidth plus one column per heading, e.g. 5 headings give 150 + 5 × 234 =
    // 1320; a row whose cells are 60 and 72 high adds 76 to the height.
    bool save(const QString& path) const
    {
        const int headingH = 18;
        int height = headingH;
        for (const Row& r : m_rows)
            height += rowHeight(r) + 4;
        QImage sheet(captionWidth + int(m_headings.size()) * (cellWidth + 4), height, QImage::Format_ARGB32);
        sheet.fill(Qt::white);
        QPainter p(&sheet);
        p.setFont(captionFont());
        p.setPen(QColor(0x88, 0x88, 0x88));
        // Each heading is centred over its column in the 18-pixel band.
        for (int c = 0; c < m_headings.size(); ++c)
            p.drawText(QRect(captionWidth + c * (cellWidth + 4), 0, cellWidth, headingH), Qt::AlignCenter, m_headings[c]);
        int y = headingH;
        for (const Row& r : m_rows) {
            const int h = rowHeight(r);
            p.setPen(QColor(0x55, 0x55, 0x55));
            // Captions wrap inside 142 pixels (captionWidth − 8) and are centred vertically on the
            // row.
            p.drawText(QRect(4, y, captionWidth - 8, h), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, r.caption);
            for (size_t c = 0; c < r.cells.size(); ++c)
                p.drawImage(captionWidth + int(c) * (cellWidth + 4), y, r.cells[c]);
            y += h + 4;
        }
        p.end();
        // QImage picks the file format from the .png suffix and returns false if the file cannot
        // be written.
        return sheet.save(path);
    }

private:
    struct Row {
        QString caption;
        std::vector<QImage> cells;
    };
    // The tallest cell's height, or 0 for a row with no cells.
    static int rowHeight(const Row& r)
    {
        int h = 0;
        for (const QImage& i : r.cells)
            h = std::max(h, i.height());
        return h;
    }
    QStringList m_headings;
    std::vector<Row> m_rows;
};

// The two presets that are sampled on the calculator's blue instead of white.
bool darkPreset(InputDecorationTypes t)
{
    return t == InputDecorationTypes::roundborderwhite1 || t == InputDecorationTypes::roundbordersearchlight;
}

QRgb backgroundFor(InputDecorationTypes t)
{
    return darkPreset(t) ? calculatorBlue : 0xFFFFFFFF;
}

// The calculator's cursor on its blue, the theme's elsewhere.
std::optional<QRgb> cursorFor(InputDecorationTypes t)
{
    if (darkPreset(t))
        return 0xCCFFFFFF;
    return std::nullopt;
}

// White text on the calculator's blue, the theme's text elsewhere.
std::optional<TextStyle> textStyleFor(InputDecorationTypes t)
{
    if (darkPreset(t))
        return TextStyle{.color = 0xFFFFFFFF};
    return std::nullopt;
}

// One column of a grid: its heading and whether the sample has a value, holds the focus and shows
// an error.
struct State {
    const char* heading;
    bool filled;
    bool focused;
    bool error;
};

void textFields(const QString& dir, int& failures)
{
    // The fifth state is focused with an error but, like every focused state, gets an empty error
    // text, which its heading shows with "".
    const State states[] = {{"empty", false, false, false},
                            {"filled", true, false, false},
                            {"focused", true, true, false},
                            {"error", true, false, true},
                            {"focused, error \"\"", true, true, true}};
    QStringList headings;
    for (const State& s : states)
        headings << QString::fromLatin1(s.heading);
    Grid grid(headings);
    // Each index from 0 to the count is cast to the enum, so there is one row per preset, in the
    // enum's numeric order.
    for (std::size_t i = 0; i < EnumInfo<InputDecorationTypes>::values.size(); ++i) {
        const auto type = InputDecorationTypes(i);
        std::vector<QImage> cells;
        for (const State& s : states) {
            // Ownership passes to grabSample's window, which deletes the field after the grab.
            auto* field = new VqInputText(type, [](const QString&) {},
                                          {.cursorColor = cursorFor(type),
                                           .error = s.error,
                                           .errorText = s.focused ? QString() : QStringLiteral("Le titre est obligatoire"),
                                           .globalFocus = true,
                                           .hasFocus = s.focused,
                                           .inputValue = s.filled ? QStringLiteral("Plan épargne") : QString(),
                                           .labelText = QStringLiteral("Titre"),
                                           .padding = QMarginsF(),
                                           .textStyle = textStyleFor(type)});
            cells.push_back(grabSample(field, backgroundFor(type), s.focused));
        }
        // The caption's line break puts the class name over the preset name.
        grid.addRow(QStringLiteral("VqInputText\n") + enumValueName(type), std::move(cells));
    }
    // Several lines: the edit form's comment.
    std::vector<QImage> comment;
    // One more row with the desktop preset in multiline mode, where the long second line of the
    // value wraps.
    for (const State& s : states) {
        auto* field = new VqInputText(InputDecorationTypes::desktop, [](const QString&) {},
                                      {.error = s.error,
                                       .errorText = QStringLiteral("Trop long"),
                                       .globalFocus = true,
                                       .hasFocus = s.focused,
                                       .inputValue = s.filled ? QStringLiteral("Première ligne\nDeuxième ligne, assez longue pour passer à la ligne suivante")
                                                              : QString(),
                                       .labelText = QStringLiteral("Commentaire"),
                                       .maxLines = 5,
                                       .multiline = true,
                                       .padding = QMarginsF()});
        comment.push_back(grabSample(field, 0xFFFFFFFF, s.focused));
    }
    grid.addRow(QStringLiteral("VqInputText desktop,\nmaxLines 5, multiline"), std::move(comment));
    if (!grid.save(QDir(dir).filePath(QStringLiteral("inputtext.png"))))
        ++failures;
}

// The presets shared by numberFields and dateAndYears; only the first is dark.
const InputDecorationTypes fieldPresets[] = {InputDecorationTypes::roundborderwhite1, InputDecorationTypes::desktop,
                                             InputDecorationTypes::main, InputDecorationTypes::roundborder1};

void numberFields(const QString& dir, int& failures)
{
    // The last state has no value, so the focused field shows 0.0.
    const State states[] = {{"not focused", true, false, false},
                            {"focused", true, true, false},
                            {"error", true, false, true},
                            {"focused, error", true, true, true},
                            {"focused, 0", false, true, false}};
    QStringList headings;
    for (const State& s : states)
        headings << QString::fromLatin1(s.heading);
    Grid grid(headings);
    // Each preset adds two rows, rates then amounts, so the sheet has eight rows of five samples.
    for (InputDecorationTypes type : fieldPresets) {
        std::vector<QImage> rates;
        std::vector<QImage> amounts;
        for (const State& s : states) {
            rates.push_back(grabSample(new VqInputDouble({.decorationType = type,
                                                          .error = s.error,
                                                          .errorText = QStringLiteral("De 0 à 99"),
                                                          .hasFocus = s.focused,
                                                          .value = s.filled ? 8.0 : 0.0,
                                                          .labelText = QStringLiteral("Taux annuel"),
                                                          .onChanged = [](double) {},
                                                          .onFocusedChange = [](bool) {},
                                                          .cursorColor = cursorFor(type),
                                                          .inputTextStyle = textStyleFor(type)}),
                                       backgroundFor(type), s.focused));
            amounts.push_back(grabSample(new VqInputCurrency({.decorationType = type,
                                                              .error = s.error,
                                                              .errorText = QStringLiteral("De 0 à 9999999"),
                                                              .hasFocus = s.focused,
                                                              .value = s.filled ? 3000.0 : 0.0,
                                                              .labelText = QStringLiteral("Versement initial"),
                                                              .maxValue = 9999999,
                                                              .onChanged = [](double) {},
                                                              .onFocusedChange = [](bool) {},
                                                              .cursorColor = cursorFor(type),
                                                          .inputTextStyle = textStyleFor(type)}),
                                         backgroundFor(type), s.focused));
        }
        grid.addRow(QStringLiteral("VqInputDouble\n") + enumValueName(type), std::move(rates));
        grid.addRow(QStringLiteral("VqInputCurrency\n") + enumValueName(type), std::move(amounts));
    }
    if (!grid.save(QDir(dir).filePath(QStringLiteral("inputnumber.png"))))
        ++failures;
}

void dateAndYears(const QString& dir, int& failures)
{
    // The third state has no value: the date stays empty and the year field gets 45 with no label,
    // as its caption says; the date field is given no error flag.
    const State states[] = {{"not focused", true, false, false},
                            {"focused", true, true, false},
                            {"no date / error", false, false, true},
                            {"focused, error", true, true, true}};
    QStringList headings;
    for (const State& s : states)
        headings << QString::fromLatin1(s.heading);
    Grid grid(headings);
    for (InputDecorationTypes type : fieldPresets) {
        std::vector<QImage> dates;
        std::vector<QImage> years;
        for (const State& s : states) {
            std::optional<LocalDateTime> date;
            // The date is set only for filled states; otherwise the optional stays empty.
            if (s.filled)
                date = LocalDateTime{.year = 2024, .month = 3, .day = 5, .hour = 14, .minute = 30};
            dates.push_back(grabSample(new VqInputDate({.decorationType = type,
                                                        .hasFocus = s.focused,
                                                        .date = date,
                                                        .labelText = QStringLiteral("Date"),
                                                        .onChanged = [](const LocalDateTime&) {},
                                                        .onFocusedChange = [](bool) {}}),
                                       backgroundFor(type), s.focused));
            years.push_back(grabSample(new VqInputNumericComboBox({.decorationType = type,
                                                                   .error = s.error,
                                                                   .hasFocus = s.focused,
                                                                   .value = s.filled ? 10 : 45,
                                                                   .labelText = s.filled ? QStringLiteral("Durée") : QString(),
                                                                   .onChanged = [](int) {},
                                                                   .onFocusedChange = [](bool) {},
                                                                   .backColor = std::nullopt,
                                                                   .iconColor = darkPreset(type) ? std::optional<QRgb>(0xFFFFFFFF) : std::nullopt,
                                                                   .textColor = darkPreset(type) ? std::optional<QRgb>(0xFFFFFFFF) : std::nullopt}),
                                       backgroundFor(type), s.focused));
        }
        grid.addRow(QStringLiteral("VqInputDate\n") + enumValueName(type), std::move(dates));
        grid.addRow(QStringLiteral("VqInputNumericComboBox\n") + enumValueName(type) + QStringLiteral("\n(45, no label: 3rd)"),
                    std::move(years));
    }
    if (!grid.save(QDir(dir).filePath(QStringLiteral("inputdate.png"))))
        ++failures;
}

// A date field on a navigator page, tapped: the picker of the device in use opens over it.
bool pickerSheet(const QString& path)
{
    // The navigator is its own top-level window here, 400×560, and is destroyed on return.
    Navigator navigator;
    navigator.resize(400, 560);
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(page);
    auto* field = new VqInputDate({.decorationType = InputDecorationTypes::desktop,
                                   .date = LocalDateTime{.year = 2024, .month = 3, .day = 5},
                                   .labelText = QStringLiteral("Date"),
                                   .onChanged = [](const LocalDateTime&) {},
                                   .onFocusedChange = [](bool) {}});
    column->addWidget(field);
    column->addStretch();
    navigator.setHome(page);
    navigator.show();
    navigator.activateWindow();
    settle();
    // Clicked only after the window has settled, so the picker opens over a laid-out page.
    field->face()->click();
    settle();
    // The grab is taken while the picker is still open; its result is returned after the cleanup
    // below.
    const bool saved = navigator.grab().save(path);
    // Every popup route is closed and events settled before the navigator goes out of scope.
    for (const RouteHandle& r : navigator.routes())
        if (r.kind() == RouteKind::popup)
            r.close();
    settle();
    return saved;
}

} // namespace

// Builds the four sheets in turn; each one that cannot be saved adds one to failures, and later
// sheets are still built.
void inputsGallery(const QString& dir, int& failures)
{
    // No sample under the pointer: hovered fields turn their fill white.
    QCursor::setPos(-1000, -1000);
    // Each of these writes one PNG into dir: inputtext.png, inputnumber.png and inputdate.png.
    textFields(dir, failures);
    numberFields(dir, failures);
    dateAndYears(dir, failures);
    // The first picker sheet uses whatever device kind is in force when this is called; the second
    // forces iOS.
    if (!pickerSheet(QDir(dir).filePath(QStringLiteral("datepicker.png"))))
        ++failures;
    Device::setOverride(Device::Kind::ios);
    if (!pickerSheet(QDir(dir).filePath(QStringLiteral("datepicker_ios.png"))))
        ++failures;
    // The override is cleared afterwards, so later code sees no device forced.
    Device::setOverride(std::nullopt);
}
