#pragma once
// The decoration model of the input fields: the named frame presets, the frame they
// describe (label, fill, borders per state, inner padding, error text), and the text
// style and outer padding the fields share. Pure values: the frame widget draws them.
#include "components/textstyle.h"
#include "core/enums.h"

#include <QMarginsF>
#include <QRgb>
#include <QString>
#include <optional>

namespace varnhold {

enum class InputDecorationTypes {
    none,
    without,
    main,
    mainnoborder,
    mainnopadding,
    roundborderwhite1,
    roundborder1,
    roundnoborder1,
    roundborder2,
    roundborder3,
    roundbordersearchdark,
    roundbordersearchlight,
    underlinenopadding,
    underlinenopadding1,
    dialogchecktextunvalid,
    dialogchecktextvalid,
    dialogpassword,
    desktop
};
template <>
struct EnumInfo<InputDecorationTypes> {
    static constexpr const char* name = "InputDecorationTypes";
    static constexpr std::array<const char*, 18> values{
        "none",          "without",      "main",          "mainnoborder",       "mainnopadding",
        "roundborderwhite1", "roundborder1", "roundnoborder1", "roundborder2",     "roundborder3",
        "roundbordersearchdark", "roundbordersearchlight", "underlinenopadding", "underlinenopadding1",
        "dialogchecktextunvalid", "dialogchecktextvalid", "dialogpassword", "desktop"};
};
static_assert(namesEveryValue<InputDecorationTypes, InputDecorationTypes::desktop>());
QString toString(InputDecorationTypes value);

// One border of the frame. An underline rounds the fill's top corners by `radius`; an
// outline rounds all four and leaves a gap of `gapPadding` each side of a floating label.
// A width of 0 draws a hairline (one pixel).
struct InputBorder {
    enum class Kind { none, underline, outline };
    Kind kind = Kind::none;
    QRgb color = 0xFF000000;
    double width = 1;
    double radius = 0;
    double gapPadding = 4;

    static InputBorder underline(QRgb color, double width = 1, double radius = 4);
    static InputBorder outline(QRgb color, double radius = 10);

    bool operator==(const InputBorder&) const = default;
};

// The frame to draw around a field, as velqInputDecoration hands it out.
struct InputFrameDecoration {
    InputBorder border{};        // the general border: the shape the error state falls back on
    QMarginsF contentPadding{};
    bool dense = false;          // no minimum height
    InputBorder enabledBorder{};
    std::optional<InputBorder> errorBorder{}; // also the focused error border
    std::optional<QString> errorText{};       // none: no error line; "" still reserves it
    QRgb fillColor = 0x00000000;
    bool filled = false;
    QRgb focusColor = 0xFFFFFFFF;
    InputBorder focusedBorder{};
    QRgb hintColor = 0x00000000;
    QRgb hoverColor = 0xFFFFFFFF;
    std::optional<QRgb> labelColor{}; // none: the theme's
    QString labelText{};              // "": no label

    bool operator==(const InputFrameDecoration&) const = default;
};

class velqInputDecoration {
public:
    // The base values, then the preset over them.
    explicit velqInputDecoration(QRgb hintTextColor, InputDecorationTypes inputDecorationType = InputDecorationTypes::main,
                                 const QString& labelText = QString());

    InputDecorationTypes decorationType() const { return m_type; }
    // Stores the preset and applies its changes over the values held now (the base
    // values are not restored first).
    void setDecorationType(InputDecorationTypes type);

    // The frame: bare for `none` and `without`; `contentPadding` in place of the preset's.
    InputFrameDecoration get(const std::optional<QMarginsF>& contentPadding = std::nullopt) const;
    // Dense, no padding, no borders, no label, fill or error text: the hint colour only.
    InputFrameDecoration without() const;

    QString labelText;
    QRgb hintTextColor;
    std::optional<QString> errorText{};
    bool dense = false;
    std::optional<QRgb> labelColor{};
    bool filled = true;
    QRgb fillColor = 0xFFFFFFFF;
    QMarginsF contentPadding{10, 8, 10, 8};
    InputBorder border = InputBorder::underline(0x8A000000);
    InputBorder focusedBorder = InputBorder::underline(0xFFE040FB);
    InputBorder enabledBorder = InputBorder::underline(0x8A000000);
    std::optional<InputBorder> errorBorder{};

private:
    void applyPreset();

    InputDecorationTypes m_type;
};

class velqInputUtils {
public:
    velqInputUtils() = delete;
    // The theme's first subtitle style; black 12 px regular when the theme has none.
    static TextLook getThemeTextStyle();
};

// The space below a field when its caller gives none: 15 on the desktop, 10 elsewhere,
// asked of the device at each call.
QMarginsF defaultInputPadding();

} // namespace varnhold
