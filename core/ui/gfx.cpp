/*
 * Colour arithmetic on 32-bit ARGB values, font building, text measuring and anti-aliased drawing
 * on a QPainter. lighten and darken convert to hue-saturation-lightness, move the lightness and
 * convert back with the alpha kept. textRect builds its font with textRectFont, cuts the first
 * line with elideWithDot and draws it. Each drawing call saves and restores the painter, so its
 * pen, brush and hints do not leak to the caller.
 */
#include "core/ui/gfx.h"

#include "core/numbertext.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>

namespace varnhold {

// --- vqRectangle ----------------------------------------------------------------------

QRectF vqRectangle::toRectfromLTRB() const { return QRectF(QPointF(x, y), QPointF(x + width, y + height)); }

vqRectangle vqRectangle::margin(double left, double top, double right, double bottom) const
{
    // Example: {0, 0, 100, 50} with insets 10, 5, 10, 5 gives {10, 5, 80, 40}.
    return vqRectangle{x + left, y + top, width - (left + right), height - (top + bottom)};
}

QString vqRectangle::toString() const
{
    return QStringLiteral("vqRectangle {x=") + shortestDoubleText(x) + QStringLiteral("; y=") + shortestDoubleText(y)
           + QStringLiteral("; width=") + shortestDoubleText(width) + QStringLiteral("; height=")
           + shortestDoubleText(height) + u'}';
}

// --- gfxColor -------------------------------------------------------------------------

namespace {

int clampByte(long v) { return int(std::clamp<long>(v, 0, 255)); }

// Hue-saturation-lightness with the standard formulas; our own so the result is the
// same to the bit on every platform.
struct Hsl {
    double hue = 0; // degrees
    double saturation = 0;
    double lightness = 0;
};

double positiveMod(double a, double b)
{
    const double m = std::fmod(a, b);
    return m < 0 ? m + b : m;
}

Hsl toHsl(QRgb color)
{
    const double r = qRed(color) / 255.0;
    const double g = qGreen(color) / 255.0;
    const double b = qBlue(color) / 255.0;
    const double mx = std::max({r, g, b});
    const double mn = std::min({r, g, b});
    const double delta = mx - mn;
    double hue = 0;
    // Grey has delta 0 and no hue; otherwise the largest channel picks the sector. For pure red, r
    // = 1 and delta = 1, so hue = 60 * (0 mod 6) = 0.
    if (mx == 0 || delta == 0)
        hue = 0;
    else if (mx == r)
        hue = 60 * positiveMod((g - b) / delta, 6);
    else if (mx == g)
        hue = 60 * ((b - r) / delta + 2);
    else
        hue = 60 * ((r - g) / delta + 4);
    const double lightness = (mx + mn) / 2;
    // At lightness 1 the denominator is 0, so saturation is set to 0; black also has a 0
    // denominator and gives 0/0, which the NaN check below turns into 0.
    const double saturation = lightness == 1.0 ? 0.0 : std::clamp(delta / (1.0 - std::fabs(2 * lightness - 1)), 0.0, 1.0);
    return Hsl{std::isnan(hue) ? 0.0 : hue, std::isnan(saturation) ? 0.0 : saturation, lightness};
}

QRgb fromHsl(const Hsl& hsl, int alpha)
{
    const double chroma = (1.0 - std::fabs(2.0 * hsl.lightness - 1.0)) * hsl.saturation;
    const double h = hsl.hue / 60.0;
    // Pure red back: chroma 1, h 0, secondary 1 * (1 - |0 - 1|) = 0, match 0, so the first sector
    // gives 255, 0, 0.
    const double secondary = chroma * (1.0 - std::fabs(positiveMod(h, 2.0) - 1.0));
    const double match = hsl.lightness - chroma / 2.0;
    double r = 0, g = 0, b = 0;
    if (hsl.hue < 60) {
        r = chroma, g = secondary;
    } else if (hsl.hue < 120) {
        r = secondary, g = chroma;
    } else if (hsl.hue < 180) {
        g = chroma, b = secondary;
    } else if (hsl.hue < 240) {
        g = secondary, b = chroma;
    } else if (hsl.hue < 300) {
        r = secondary, b = chroma;
    } else {
        r = chroma, b = secondary;
    }
    return qRgba(clampByte(std::lround((r + match) * 255)), clampByte(std::lround((g + match) * 255)),
                 clampByte(std::lround((b + match) * 255)), alpha);
}

QRgb moveLightness(QRgb color, double delta)
{
    Hsl hsl = toHsl(color);
    const double l = hsl.lightness + delta;
    // A NaN amount leaves the lightness as it was. Darkening red by 0.25 gives lightness 0.25,
    // chroma 0.5, red 0.5 * 255 = 127.5, rounded to 128: 0xFF800000.
    hsl.lightness = std::isnan(l) ? hsl.lightness : std::clamp(l, 0.0, 1.0);
    return fromHsl(hsl, qAlpha(color));
}

} // namespace

QRgb gfxColor::getGray(int level, int alpha)
{
    const QRgb l = QRgb(std::clamp(level, 0, 255));
    // Multiplying by 0x010101 copies the level into the red, green and blue bytes: level 128 gives
    // 0xFF808080.
    return (QRgb(std::clamp(alpha, 0, 255)) << 24) + l * 0x010101u;
}

QRgb gfxColor::lighten(QRgb color, double amount) { return moveLightness(color, amount); }

QRgb gfxColor::darken(QRgb color, double amount) { return moveLightness(color, -amount); }

QRgb gfxColor::changeAlpha(QRgb color, int alpha)
{
    return (color & 0x00FFFFFFu) | (QRgb(std::clamp(alpha, 0, 255)) << 24);
}

QRgb gfxColor::fromString(const QString& text)
{
    if (text.isEmpty())
        return 0xFF000000u;
    QString repeated = text;
    // The text is repeated until it has at least four UTF-16 units: "ab" becomes "abab", "abc"
    // becomes "abcabc".
    while (repeated.size() < 4)
        repeated += text;
    // Unsigned arithmetic wraps exactly like 64-bit two's complement; the bytes taken
    // below do not depend on how the top bits would be shifted.
    uint64_t h = 0;
    for (const QChar c : repeated)
        h = h * 31u + c.unicode();
    const QRgb red = QRgb(h & 0xFF);
    const QRgb green = QRgb((h >> 8) & 0xFF);
    const QRgb blue = QRgb((h >> 16) & 0xFF);
    // The hash's low byte is red, the next green, the third blue: "a" hashes to 0x2D9040 and gives
    // 0xFF40902D.
    return 0xFF000000u | red << 16 | green << 8 | blue;
}

QRgb gfxColor::withOpacity(QRgb color, double opacity)
{
    // NaN counts as 0; 0.5 gives 127.5, rounded to 128.
    const double a = 255.0 * std::clamp(std::isnan(opacity) ? 0.0 : opacity, 0.0, 1.0);
    return changeAlpha(color, int(std::lround(a)));
}

// --- Fonts and text -------------------------------------------------------------------

QFont fontAtPixelSize(double size, int weight, bool italic)
{
    QFont font;
    // A non-finite size becomes 1; 12.5 rounds to 13, and the size is held to 1..10000 pixels, the
    // weight to 1..1000.
    const double s = std::isfinite(size) ? size : 1.0;
    font.setPixelSize(int(std::clamp<long>(std::lround(s), 1, 10000)));
    font.setWeight(QFont::Weight(std::clamp(weight, 1, 1000)));
    font.setItalic(italic);
    return font;
}

QSizeF gfxUtils::textSize(const QString& text, const QFont& font, int maxLines)
{
    const QFontMetricsF fm(font);
    const QStringList lines = text.split(u'\n');
    // A maxLines below 1 counts as 1, lines past it add neither width nor height, and the count
    // never exceeds the real lines.
    const qsizetype shown = std::min<qsizetype>(lines.size(), std::max(1, maxLines));
    double width = 0;
    for (qsizetype i = 0; i < shown; ++i)
        width = std::max(width, fm.horizontalAdvance(lines[i]));
    return QSizeF(width, double(shown) * fm.height());
}

QFont skiaDraw::textRectFont(double fontSize) { return fontAtPixelSize(fontSize, 400, false); }

QString skiaDraw::elideWithDot(const QString& text, const QFont& font, double width)
{
    const QFontMetricsF fm(font);
    const qsizetype lineEnd = text.indexOf(u'\n');
    QString line = lineEnd < 0 ? text : text.left(lineEnd);
    // When the text has a second line, the first is always ended by ".", even if it fits:
    // "Hi\nthere" gives "Hi.".
    const bool moreLines = lineEnd >= 0;
    if (!moreLines && fm.horizontalAdvance(line) <= width)
        return line;
    // Our own elision: Qt's always ends in "…", the system's ends in ".".
    const QString dot = QStringLiteral(".");
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, line);
    qsizetype end = line.size();
    graphemes.setPosition(end);
    // Cuts one grapheme at a time, so combined characters and surrogate pairs stay whole; a -1
    // from toPreviousBoundary is held to 0.
    while (end > 0 && fm.horizontalAdvance(line.left(end) + dot) > width) {
        const qsizetype previous = graphemes.toPreviousBoundary();
        end = previous < 0 ? 0 : previous;
    }
    if (fm.horizontalAdvance(line.left(end) + dot) > width)
        return QString();
    return line.left(end) + dot;
}

// --- skiaDraw -------------------------------------------------------------------------

void skiaDraw::arc(QPainter& canvas, const vqRectangle& rect, QRgb color)
{
    if (color == 0)
        return;
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, true);
    canvas.setPen(Qt::NoPen);
    canvas.setBrush(QColor::fromRgba(color));
    canvas.drawEllipse(rect.toRectfromLTRB());
    canvas.restore();
}

void skiaDraw::circle(QPainter& canvas, const QPointF& centre, double radius, QRgb color)
{
    // !(radius > 0) also rejects a NaN radius.
    if (color == 0 || !(radius > 0))
        return;
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, true);
    canvas.setPen(Qt::NoPen);
    canvas.setBrush(QColor::fromRgba(color));
    canvas.drawEllipse(centre, radius, radius);
    canvas.restore();
}

void skiaDraw::textRect(QPainter& canvas, const vqRectangle& rect, const QString& text, QRgb color, double fontSize)
{
    if (color == 0)
        return;
    const QFont font = textRectFont(fontSize);
    const QString shown = elideWithDot(text, font, rect.width);
    if (shown.isEmpty())
        return;
    const QFontMetricsF fm(font);
    // Example: y 0, height 40, text height 15.2 gives top 20 - 16 / 2 = 12; the baseline then sits
    // at top plus the ascent.
    const double top = rect.y + rect.height / 2 - std::ceil(fm.height()) / 2;
    canvas.save();
    canvas.setRenderHint(QPainter::TextAntialiasing, true);
    canvas.setFont(font);
    canvas.setPen(QColor::fromRgba(color));
    canvas.drawText(QPointF(rect.x, top + fm.ascent()), shown);
    canvas.restore();
}

} // namespace varnhold
