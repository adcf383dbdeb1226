#pragma once
// Text values shared by the kit: alignments, font style, shadows and resolved looks.
#include "components/enumnames.h"
#include "core/enums.h"

#include <QFont>
#include <QMetaType>
#include <QPointF>
#include <QRgb>
#include <QString>
#include <optional>
#include <vector>

namespace varnhold {

// The system's own alignment: `start` and `left` are different values on purpose
// (some rules send everything but left and right to the centre).
enum class TextAlign { left, right, center, justify, start, end };
QString toString(TextAlign value);
template <>
struct EnumInfo<TextAlign> {
    static constexpr const char* name = "TextAlign";
    static constexpr std::array<const char*, 6> values{"left", "right", "center", "justify", "start", "end"};
};
static_assert(namesEveryValue<TextAlign, TextAlign::end>());

enum class FontStyle { normal, italic };
QString toString(FontStyle value);
template <>
struct EnumInfo<FontStyle> {
    static constexpr const char* name = "FontStyle";
    static constexpr std::array<const char*, 2> values{"normal", "italic"};
};
static_assert(namesEveryValue<FontStyle, FontStyle::italic>());

enum class MainAxisAlignment { start, end, center };
QString toString(MainAxisAlignment value);
template <>
struct EnumInfo<MainAxisAlignment> {
    static constexpr const char* name = "MainAxisAlignment";
    static constexpr std::array<const char*, 3> values{"start", "end", "center"};
};
static_assert(namesEveryValue<MainAxisAlignment, MainAxisAlignment::center>());

enum class CrossAxisAlignment { start, end, center };
QString toString(CrossAxisAlignment value);
template <>
struct EnumInfo<CrossAxisAlignment> {
    static constexpr const char* name = "CrossAxisAlignment";
    static constexpr std::array<const char*, 3> values{"start", "end", "center"};
};
static_assert(namesEveryValue<CrossAxisAlignment, CrossAxisAlignment::center>());

// A blurred copy of the glyphs drawn under the text.
struct TextShadow {
    QRgb color = 0x50000000;
    QPointF offset{2, 2};
    double blurRadius = 5;

    bool operator==(const TextShadow&) const = default;
};

// A complete text look: what a text item draws with. Sizes are pixels, weights
// 100..900 as in CSS (400 regular, 600 semi-bold, 700 bold).
struct TextLook {
    QRgb color = 0xFF000000;
    double fontSize = 12;
    int fontWeight = 400;
    FontStyle fontStyle = FontStyle::normal;
    std::vector<TextShadow> shadows{};

    bool operator==(const TextLook&) const = default;
};

} // namespace varnhold
Q_DECLARE_METATYPE(varnhold::TextLook)
namespace varnhold {

// A partial style: fields left empty come from the surrounding default style.
struct TextStyle {
    std::optional<QRgb> color{};
    std::optional<double> fontSize{};
    std::optional<int> fontWeight{};
    std::optional<FontStyle> fontStyle{};
    std::vector<TextShadow> shadows{};

    bool operator==(const TextStyle&) const = default;
};

// `style` over `base`: every field the style names wins.
TextLook resolveTextStyle(const TextStyle& style, const TextLook& base);

// The application font (DejaVu Sans once the kit is initialised) at the look's pixel size
// times `scale`, weight and style.
QFont fontFor(const TextLook& look, double scale = 1.0);

// Qt's horizontal alignment for a text alignment (left-to-right text).
Qt::Alignment horizontalAlignment(TextAlign align);

// Left and right as they are, every other value the centre (the rule of the main rows).
TextAlign leftRightOrCenter(TextAlign align);
// The horizontal part of a Qt alignment as a text alignment: left, right or the centre.
TextAlign textAlignOf(Qt::Alignment align);
// The vertical part of a Qt alignment; the centre when it has none.
Qt::Alignment verticalPartOf(Qt::Alignment align);
// Where a cross-axis alignment puts an item in a row: top, bottom or the centre.
Qt::Alignment rowItemAlignment(CrossAxisAlignment align);

} // namespace varnhold
