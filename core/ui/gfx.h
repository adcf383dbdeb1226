#pragma once
// Colours, canvas drawing, text measuring and the plain rectangle of the painted
// components. Colours are 32-bit ARGB values (alpha in the top byte).
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QRgb>
#include <QSizeF>
#include <QString>

class QPainter;

namespace varnhold {

struct vqRectangle {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool operator==(const vqRectangle&) const = default;

    // Left x, top y, right x + width, bottom y + height.
    QRectF toRectfromLTRB() const;
    // Moved in by the insets; the size may become negative.
    vqRectangle margin(double left, double top, double right, double bottom) const;
    // "vqRectangle {x=10.0; y=5.0; width=80.0; height=40.0}"
    QString toString() const;
};

class gfxColor {
public:
    gfxColor() = delete;
    // alpha * 2^24 + level * 0x010101; both are held to 0..255.
    static QRgb getGray(int level, int alpha = 255);
    // Lightness in hue-saturation-lightness form moved by amount, clamped to 0..1; alpha kept.
    static QRgb lighten(QRgb color, double amount);
    static QRgb darken(QRgb color, double amount);
    // The colour's red, green and blue with the given alpha (held to 0..255).
    static QRgb changeAlpha(QRgb color, int alpha);
    // An opaque colour derived from the text's UTF-16 code units; "" gives opaque black.
    static QRgb fromString(const QString& text);
    // The colour at opacity o: alpha = 255 * o rounded, halves away from zero.
    static QRgb withOpacity(QRgb color, double opacity);
};

// Drawing on a canvas. Fully transparent black (0x00000000) draws nothing.
class skiaDraw {
public:
    skiaDraw() = delete;
    // The filled ellipse inscribed in the rectangle, anti-aliased.
    static void arc(QPainter& canvas, const vqRectangle& rect, QRgb color);
    static void circle(QPainter& canvas, const QPointF& centre, double radius, QRgb color);
    // One line of text, weight 400, default family, at the rectangle's left edge and
    // centred vertically (top = y + height / 2 - ceil(text height) / 2); a text wider
    // than the rectangle is cut and ends in ".".
    static void textRect(QPainter& canvas, const vqRectangle& rect, const QString& text, QRgb color, double fontSize);

    // The font textRect draws with.
    static QFont textRectFont(double fontSize);
    // The text as textRect lays it out for that width: its first line, cut and ended
    // by "." when it does not fit; "" when not even "." fits.
    static QString elideWithDot(const QString& text, const QFont& font, double width);
};

class gfxUtils {
public:
    gfxUtils() = delete;
    // The size the text takes in the font, left to right, with no width limit, in at
    // most maxLines lines (lines break only at line feeds).
    static QSizeF textSize(const QString& text, const QFont& font, int maxLines = 1);
};

// A font of the application's family at a pixel size (Qt takes whole pixels).
QFont fontAtPixelSize(double size, int weight = 400, bool italic = false);

} // namespace varnhold
