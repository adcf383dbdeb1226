#pragma once
// Painting helpers of the kit: blurred box shadows, rounded shapes with chosen corners,
// and a text block that draws with shadows and fades out where it overflows.
#include "components/textstyle.h"
#include "core/enums.h"

#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QRgb>
#include <QSizeF>
#include <QString>
#include <QTextLayout>
#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace varnhold {

// Blur radius to Gaussian sigma, the usual conversion (0 for no blur).
double blurSigma(double blurRadius);

// Blurs the alpha channel of an Alpha8 (or any 32-bit) image in place.
void blurImage(QImage& image, double sigma);

struct BoxShadow {
    QRgb color = 0xFF000000;
    QPointF offset{0, 0};
    double blurRadius = 0;
    double spreadRadius = 0;

    bool operator==(const BoxShadow&) const = default;
};

// Draws each shadow, in order, of a rounded rectangle (radius on every corner). The
// shadows lie outside `rect` by their offset and blur: the painter must not clip there.
void paintBoxShadows(QPainter& painter, const QRectF& rect, double radius, const std::vector<BoxShadow>& shadows);
// The same for any shape (a disc, a rectangle rounded on some corners). The spread
// radius is not applied to free shapes.
void paintBoxShadows(QPainter& painter, const QPainterPath& shape, const std::vector<BoxShadow>& shadows);
// How far the shadows reach beyond the edges of the box that casts them.
double boxShadowReach(const std::vector<BoxShadow>& shadows);

// The keyboard focus mark's ring: a dark line drawn along `shape` (the caller insets the
// shape by half the width, so that the ring stays inside the control's box). Over the focus
// tint it keeps at least 3:1 against light and coloured faces alike.
inline constexpr QRgb focusRingColor = 0xB3000000;
inline constexpr double focusRingWidth = 2;
void paintFocusRing(QPainter& painter, const QPainterPath& shape);
// The same along the inside of a disc filling `box`.
void paintFocusRing(QPainter& painter, const QRectF& box);

class TextBlock;
// One blurred shadow of the text laid out in `box` (faded like the text where it overflows).
void paintTextShadow(QPainter& painter, const TextBlock& block, const QRectF& box, const TextShadow& shadow);

// Runs `paint` (a large translucent fill, a wide stroke, a tall picture) clipped to bands
// that together cover `area`, each of at most kUnsplitSpans spans: `spansPerRow` is what one
// device row of the drawing takes (a rectangle's 1, an antialiased shape's a few). Qt's raster
// engine hands a call of 96 spans or more to its thread pool and waits for it; waking those
// threads costs more than the fill, and on a busy machine the frame waits for threads that
// are not running. Band edges fall on whole device pixels: the pixels are those of one call.
constexpr int kUnsplitSpans = 80;
void paintUnsplit(QPainter& painter, const QRectF& area, int spansPerRow, const std::function<void()>& paint);

// Which corners of a box are rounded.
struct RoundedCorners {
    bool topLeft = false;
    bool topRight = false;
    bool bottomLeft = false;
    bool bottomRight = false;

    static constexpr RoundedCorners all() { return {true, true, true, true}; }
    bool operator==(const RoundedCorners&) const = default;
};

// The corners a `cornersPositions` value rounds: `left` and `allleft` the two left ones,
// `topleft` only that one, and so on.
RoundedCorners roundedCornersFor(cornersPositions positions);

// A rectangle whose chosen corners are quarter circles of `radius` (clamped to half the
// shorter side, so a large radius gives a pill); the other corners are square.
QPainterPath cornerPath(const QRectF& rect, double radius, RoundedCorners corners);

// A laid-out text: one line without wrapping (maxLines 1) or wrapped over at most
// maxLines lines. Plain text only: no markup, "&" is a character like any other.
class TextBlock {
public:
    TextBlock() = default;
    TextBlock(const QString& text, const QFont& font, Qt::Alignment align, int maxLines);

    // The size without a width limit (the widest line; for wrapping texts, the widest
    // paragraph). An empty text is one line high and 0 wide.
    QSizeF naturalSize() const;
    // The height of the text laid out in the given width.
    double heightForWidth(double width) const;

    // Draws the text in `box` (top-left aligned lines, each aligned in the box width),
    // its shadows first, and fades out the end of a line that does not fit the width
    // or the last line when the lines do not fit the height.
    void paint(QPainter& painter, const QRectF& box, QRgb color, const std::vector<TextShadow>& shadows) const;

    // How many lines the text takes in that width.
    int lineCount(double width) const;
    // True when the text does not fit in that box (wider than one line allows, or taller).
    bool overflows(const QSizeF& box) const;

    const QString& text() const { return m_text; }
    const QFont& font() const { return m_font; }

    // Same text, font, alignment and line limit: the same layout.
    bool sameAs(const QString& text, const QFont& font, Qt::Alignment align, int maxLines) const;

private:
    struct Layout {
        std::unique_ptr<QTextLayout> layout;
        double height = 0;
        bool clippedLines = false;
    };
    // The layouts of the last widths asked for, kept: a text is measured and painted at one
    // or two widths over and over (its natural size, its box). Copies share them; the layout
    // of a width never changes, as the text and font of a block don't.
    struct Cache {
        double width[2] = {-1, -1};
        std::shared_ptr<const Layout> layout[2];
    };
    std::shared_ptr<const Layout> layoutFor(double width) const;
    Layout makeLayout(double width) const;
    void drawLines(QPainter& painter, const Layout& layout, QPointF origin, QRgb color) const;

    QString m_text;
    QFont m_font;
    Qt::Alignment m_align = Qt::AlignLeft;
    int m_maxLines = 1;
    std::shared_ptr<Cache> m_cache = std::make_shared<Cache>();
};

} // namespace varnhold
