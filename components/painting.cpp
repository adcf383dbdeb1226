/*
 * Paints the kit's box shadows, focus rings, rounded shapes and text blocks. A blurred shadow is
 * drawn as an opaque black mask of the shape, blurred in place by blurImage and tinted with the
 * shadow's colour. Box shadows go through a per-thread cache of recent blurred layers, and a long
 * or tall rounded rectangle is built from a small cached shadow whose middle row and column are
 * stretched. TextBlock keeps its text with hard breaks turned into line separators, lays it out
 * per width through a two-entry cache, and paints it with its shadows, fading its end when it does
 * not fit the box.
 */
#include "components/painting.h"

#include "core/numbertext.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QTextLine>
#include <QTextOption>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>

namespace varnhold {

double blurSigma(double blurRadius)
{
    // Worked example: a blur radius of 10 gives 10 × 0.57735 + 0.5 ≈ 6.27; zero or a negative
    // radius gives no blur at all.
    return blurRadius > 0 ? blurRadius * 0.57735 + 0.5 : 0.0;
}

void blurImage(QImage& image, double sigma)
{
    if (sigma <= 0 || image.isNull())
        return;
    // Only one byte per pixel (Alpha8 masks) or four are handled, and any other depth is left as
    // it is; each byte is blurred as a separate channel.
    const int bytes = image.depth() / 8;
    if (bytes != 1 && bytes != 4)
        return;
    // The kernel spans three sigma on each side and at least one pixel: sigma 6.27 gives radius
    // 19, so 39 taps, normalised below to sum to 1.
    const int radius = std::max(1, truncToInt(std::ceil(sigma * 3)));
    std::vector<float> kernel(2 * radius + 1);
    float sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        kernel[i + radius] = float(std::exp(-(i * i) / (2 * sigma * sigma)));
        sum += kernel[i + radius];
    }
    for (float& k : kernel)
        k /= sum;

    const int w = image.width();
    const int h = image.height();
    uchar* const bits = image.bits(); // one detach, not one per pixel
    const qsizetype bytesPerLine = image.bytesPerLine();
    const int longest = std::max(w, h);
    // Sized for the longer side so both passes share the buffers; `line` holds the results of one
    // row or column for every channel.
    std::vector<float> line(static_cast<size_t>(longest * bytes));
    std::vector<uchar> src(static_cast<size_t>(longest));
    std::vector<int> runEnd(static_cast<size_t>(longest));
    // One pass along x, one along y; pixels beyond the edge count as transparent. A window
    // that lies whole inside a run of one value gives that value (the kernel sums to 1),
    // so only the pixels near an edge of the shape are summed.
    auto pass = [&](bool horizontal) {
        const int outer = horizontal ? h : w;
        const int inner = horizontal ? w : h;
        const qsizetype step = horizontal ? bytes : bytesPerLine;
        for (int o = 0; o < outer; ++o) {
            uchar* const first = horizontal ? bits + o * bytesPerLine : bits + qsizetype(o) * bytes;
            for (int c = 0; c < bytes; ++c) {
                // The channel is copied out first because results are written back into the image,
                // and in-place writes would feed into the neighbouring windows.
                const uchar* at = first + c;
                for (int i = 0; i < inner; ++i, at += step)
                    src[size_t(i)] = *at;
                // runEnd[i] is the last index of the run of equal values that starts at i: values
                // 0,0,5,5,5 give 1,1,4,4,4.
                runEnd[size_t(inner - 1)] = inner - 1;
                for (int i = inner - 2; i >= 0; --i)
                    runEnd[size_t(i)] = src[size_t(i)] == src[size_t(i + 1)] ? runEnd[size_t(i + 1)] : i;
                for (int i = 0; i < inner; ++i) {
                    const int kFrom = std::max(-radius, -i);
                    const int kTo = std::min(radius, inner - 1 - i);
                    const uchar v = src[size_t(i + kFrom)];
                    // The window lies inside one run. A run of 0 stays 0 even when the edge cuts
                    // the window, since beyond the edge counts as transparent; any other value is
                    // exact only for a full window, because missing taps would darken it.
                    if (runEnd[size_t(i + kFrom)] >= i + kTo && (v == 0 || (kFrom == -radius && kTo == radius))) {
                        // Stored as -1 - v, a negative number no weighted sum can reach, so the
                        // write-back can tell an exact value from a sum to round.
                        line[size_t(i * bytes + c)] = -1 - float(v); // taken as it is
                        continue;
                    }
                    float acc = 0;
                    for (int k = kFrom; k <= kTo; ++k)
                        acc += kernel[size_t(k + radius)] * src[size_t(i + k)];
                    line[size_t(i * bytes + c)] = acc;
                }
            }
            uchar* at = first;
            for (int i = 0; i < inner; ++i, at += step)
                for (int c = 0; c < bytes; ++c) {
                    const float v = line[size_t(i * bytes + c)];
                    // Sums are rounded and clamped to 0..255; marked values are restored
                    // unchanged.
                    at[c] = v < 0 ? uchar(-1 - v) : uchar(std::clamp(std::lround(v), 0L, 255L));
                }
        }
    };
    // The vertical pass works on the horizontally blurred result, which together give the
    // two-dimensional Gaussian.
    pass(true);
    pass(false);
}

double boxShadowReach(const std::vector<BoxShadow>& shadows)
{
    // Worked example: offset (0, 4), spread 0 and blur radius 10 give 4 + 0 + ceil(6.27 × 3) + 1 =
    // 24.
    double reach = 0;
    for (const BoxShadow& s : shadows)
        reach = std::max(reach, std::max(std::abs(s.offset.x()), std::abs(s.offset.y())) + s.spreadRadius +
                                    std::ceil(blurSigma(s.blurRadius) * 3) + 1);
    return reach;
}

namespace {

double devicePixelRatio(const QPainter& painter)
{
    // A painter with no device counts as ratio 1.
    return painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
}

// A mask of what `draw` paints (opaque black) in a box of `size` (device-independent
// pixels), blurred by sigma and tinted with `color`.
template <typename Draw>
QImage blurredLayer(const QSizeF& box, double dpr, double sigma, QRgb color, Draw draw)
{
    // The layer is in device pixels, rounded up so the whole box is covered.
    const QSize size(truncToInt(std::ceil(box.width() * dpr)), truncToInt(std::ceil(box.height() * dpr)));
    if (size.isEmpty())
        return {};
    QImage mask(size, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        // Scaled so `draw` works in logical pixels while the mask holds device pixels; the sigma
        // below is scaled to match.
        p.scale(dpr, dpr);
        draw(p);
    }
    blurImage(mask, sigma * dpr);
    QImage tinted(size, QImage::Format_ARGB32_Premultiplied);
    tinted.fill(QColor::fromRgba(color));
    {
        QPainter p(&tinted);
        // DestinationIn keeps the fill colour only where the mask has alpha, so the result is the
        // colour weighted by the blurred mask.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, mask);
    }
    // With the ratio set, drawImage places the layer at its logical size.
    tinted.setDevicePixelRatio(dpr);
    return tinted;
}

// What `draw` paints over `bounds`, blurred, tinted and drawn at bounds' origin.
template <typename Draw>
void paintBlurred(QPainter& painter, const QRectF& bounds, double sigma, QRgb color, Draw draw)
{
    const QImage layer = blurredLayer(bounds.size(), devicePixelRatio(painter), sigma, color, [&](QPainter& p) {
        // Shifted so the corner of `bounds` lands on the mask's origin.
        p.translate(-bounds.topLeft());
        draw(p);
    });
    if (!layer.isNull())
        painter.drawImage(bounds.topLeft(), layer);
}

// The shadows of the last shapes drawn: a card repaints its shadow whenever a child
// changes, and blurring it again each time costs far more than everything else it paints.
class ShadowCache {
public:
    // The shadow of `shape` (placed in its layer's own coordinates) in a layer of `box`.
    QImage get(const QPainterPath& shape, const QSizeF& box, double dpr, double sigma, QRgb color)
    {
        // A linear search over at most 32 entries; the key includes the shape itself, not only its
        // size.
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->box == box && it->dpr == dpr && it->sigma == sigma && it->color == color && it->shape == shape) {
                // A hit moves to the front, so the entries stay ordered from most to least
                // recently used.
                std::rotate(m_entries.begin(), it, it + 1);
                return m_entries.front().layer;
            }
        QImage layer = blurredLayer(box, dpr, sigma, color, [&](QPainter& p) { p.fillPath(shape, Qt::black); });
        m_entries.insert(m_entries.begin(), Entry{shape, box, dpr, sigma, color, layer});
        qsizetype bytes = 0;
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            bytes += it->layer.sizeInBytes();
            // Trims from the 33rd entry, or from the first one past the 32 MiB total; the newest
            // entry is always kept, however large it is.
            if (it - m_entries.begin() >= maxEntries || (it != m_entries.begin() && bytes > maxBytes)) {
                m_entries.erase(it, m_entries.end());
                break;
            }
        }
        return layer;
    }

private:
    static constexpr std::ptrdiff_t maxEntries = 32;
    static constexpr qsizetype maxBytes = 32 * 1024 * 1024;
    struct Entry {
        QPainterPath shape;
        QSizeF box;
        double dpr;
        double sigma;
        QRgb color;
        QImage layer;
    };
    std::vector<Entry> m_entries;
};

ShadowCache& shadowCache()
{
    // Each thread keeps its own cache, so no locking is needed.
    thread_local ShadowCache cache;
    return cache;
}

// The blurred shadow of a long or tall rounded rectangle: that of a small one with the
// same corners and sub-pixel edges, its middle row and column stretched. Away from the
// corners a blurred edge is the same all along, so the picture is the same; the blur
// costs the small one's size, and one picture serves every size.
bool paintStretchedShadow(QPainter& painter, const QRectF& r, double rr, const BoxShadow& s)
{
    const double sigma = blurSigma(s.blurRadius);
    // False sends the caller to the ordinary path overload, which fills an unblurred shadow
    // directly.
    if (sigma <= 0 || qAlpha(s.color) == 0)
        return false;
    const double margin = std::ceil(sigma * 3) + 1;
    // Worked example: rounded radius 8 and sigma 6.27 give margin 20 and side 2 × (8 + 40) + 2 =
    // 98, so the stretch applies to widths over 106.
    const double side = 2 * (std::ceil(rr) + 2 * margin) + 2; // the corners and the blur, from both ends
    const bool wide = r.width() > side + 8;
    const bool tall = r.height() > side + 8;
    if (!wide && !tall)
        return false;
    // The small shape keeps the real width's fraction, so its right edge falls on the same
    // sub-pixel: width 300.4 gives 98.4 and dx 202.
    const double sw = wide ? side + (r.width() - std::floor(r.width())) : r.width();
    const double sh = tall ? side + (r.height() - std::floor(r.height())) : r.height();
    QPainterPath small;
    small.addRoundedRect(QRectF(r.topLeft(), QSizeF(sw, sh)), rr, rr);
    const QPainterPath moved = small.translated(s.offset);
    const QRectF bounds = moved.boundingRect().adjusted(-margin, -margin, margin, margin).toAlignedRect();
    const double dpr = devicePixelRatio(painter);
    const QImage image = shadowCache().get(moved.translated(-bounds.topLeft()), bounds.size(), dpr, sigma, s.color);
    if (image.isNull())
        return true;
    const double dx = r.width() - sw; // whole logical pixels
    const double dy = r.height() - sh;
    const int w = image.width(), h = image.height();
    // The middle column and row are one device pixel each, and only they are stretched; the strips
    // either side are copied at their own size.
    const int cx = w / 2, cy = h / 2;
    // Source strips (device pixels) and their lengths on screen (logical pixels).
    const std::array<std::pair<int, int>, 3> columns{{{0, cx}, {cx, 1}, {cx + 1, w - cx - 1}}};
    const std::array<std::pair<int, int>, 3> rows{{{0, cy}, {cy, 1}, {cy + 1, h - cy - 1}}};
    const std::array<double, 3> extraX{0, dx, 0}, extraY{0, dy, 0};
    // The centre tile is stretched in both directions, so it is filled with the colour of that one
    // pixel.
    const QColor middle = QColor::fromRgba(image.pixel(cx, cy));
    painter.save();
    // Without smoothing, a one-pixel strip is repeated as it is rather than blended with the
    // strips beside it.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    double y = bounds.top();
    for (size_t j = 0; j < 3; ++j) {
        // Corner and edge strips keep their device size in logical units; only the middle strips
        // gain dx or dy.
        const double height = rows[j].second / dpr + extraY[j];
        double x = bounds.left();
        for (size_t i = 0; i < 3; ++i) {
            const double width = columns[i].second / dpr + extraX[i];
            const QRectF target(x, y, width, height);
            const QRectF source(columns[i].first, rows[j].first, columns[i].second, rows[j].second);
            const auto draw = [&] {
                if (i == 1 && j == 1) // one colour all over: a fill, not a scaled picture
                    painter.fillRect(target, middle);
                else if (columns[i].second > 0 && rows[j].second > 0)
                    painter.drawImage(target, image, source);
            };
            // The corners are small; the stretched middle row is as tall as the box.
            if (j == 1)
                paintUnsplit(painter, target, 1, draw);
            else
                draw();
            x += width;
        }
        y += height;
    }
    painter.restore();
    return true;
}

} // namespace

void paintUnsplit(QPainter& painter, const QRectF& area, int spansPerRow, const std::function<void()>& paint)
{
    // Each band is kUnsplitSpans / spansPerRow device rows tall, and at least one.
    const int rows = std::max(1, kUnsplitSpans / std::max(1, spansPerRow));
    const QTransform toDevice = painter.deviceTransform();
    const QRectF device = toDevice.mapRect(area);
    // A rotated or sheared painter, or an area no taller than one band, is painted in one call.
    if (toDevice.type() > QTransform::TxScale || device.height() <= rows) {
        paint();
        return;
    }
    const QTransform back = toDevice.inverted();
    // Bands start on a whole device row; each clip reaches one device pixel past both sides, and
    // `paint` runs once per band.
    for (double y = std::floor(device.top()); y < device.bottom(); y += rows) {
        painter.save();
        painter.setClipRect(back.mapRect(QRectF(device.left() - 1, y, device.width() + 2, rows)),
                            Qt::IntersectClip);
        paint();
        painter.restore();
    }
}

void paintBoxShadows(QPainter& painter, const QRectF& rect, double radius, const std::vector<BoxShadow>& shadows)
{
    for (const BoxShadow& s : shadows) {
        // The spread grows the rectangle on every side, and the corner radius with it; a square
        // box stays square whatever the spread.
        const QRectF r = rect.adjusted(-s.spreadRadius, -s.spreadRadius, s.spreadRadius, s.spreadRadius);
        const double rr = radius > 0 ? std::max(0.0, radius + s.spreadRadius) : 0.0;
        // Spread has already been applied here, so the path overload only offsets and blurs the
        // grown shape.
        if (paintStretchedShadow(painter, r, rr, s))
            continue;
        QPainterPath path;
        path.addRoundedRect(r, rr, rr);
        paintBoxShadows(painter, path, {BoxShadow{s.color, s.offset, s.blurRadius, 0}});
    }
}

void paintFocusRing(QPainter& painter, const QPainterPath& shape)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(focusRingColor), focusRingWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
    painter.restore();
}

void paintFocusRing(QPainter& painter, const QRectF& box)
{
    // Inset by half the pen width, so the whole stroke of the circle stays inside `box`.
    const double half = focusRingWidth / 2;
    QPainterPath disc;
    disc.addEllipse(box.adjusted(half, half, -half, -half));
    paintFocusRing(painter, disc);
}

void paintBoxShadows(QPainter& painter, const QPainterPath& shape, const std::vector<BoxShadow>& shadows)
{
    for (const BoxShadow& s : shadows) {
        // A transparent colour or an empty shape draws nothing.
        if (qAlpha(s.color) == 0 || shape.isEmpty())
            continue;
        const QPainterPath moved = shape.translated(s.offset);
        const double sigma = blurSigma(s.blurRadius);
        // Without blur the offset shape is filled sharply in the shadow's colour, with no layer
        // and no cache.
        if (sigma <= 0) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(moved, QColor::fromRgba(s.color));
            painter.restore();
            continue;
        }
        const double margin = std::ceil(sigma * 3) + 1;
        // Aligned to whole pixels, so the layer is drawn at a whole-pixel origin and the shape
        // keeps its sub-pixel position inside it.
        const QRectF bounds = moved.boundingRect().adjusted(-margin, -margin, margin, margin).toAlignedRect();
        const QImage layer =
            shadowCache().get(moved.translated(-bounds.topLeft()), bounds.size(), devicePixelRatio(painter), sigma, s.color);
        if (!layer.isNull())
            painter.drawImage(bounds.topLeft(), layer);
    }
}

RoundedCorners roundedCornersFor(cornersPositions positions)
{
    // Each side and its "all" variant give the same two corners; `none` and any value not listed
    // give no rounded corner.
    switch (positions) {
    case cornersPositions::all:
        return RoundedCorners::all();
    case cornersPositions::left:
    case cornersPositions::allleft:
        return {.topLeft = true, .bottomLeft = true};
    case cornersPositions::top:
    case cornersPositions::alltop:
        return {.topLeft = true, .topRight = true};
    case cornersPositions::right:
    case cornersPositions::allright:
        return {.topRight = true, .bottomRight = true};
    case cornersPositions::bottom:
    case cornersPositions::allbottom:
        return {.bottomLeft = true, .bottomRight = true};
    case cornersPositions::topleft:
        return {.topLeft = true};
    case cornersPositions::topright:
        return {.topRight = true};
    case cornersPositions::bottomleft:
        return {.bottomLeft = true};
    case cornersPositions::bottomright:
        return {.bottomRight = true};
    case cornersPositions::none:
        break;
    }
    return {};
}

QPainterPath cornerPath(const QRectF& rect, double radius, RoundedCorners corners)
{
    QPainterPath path;
    // The radius is capped at half the shorter side: a 40 × 20 rectangle with radius 15 uses 10.
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    if (r <= 0) {
        path.addRect(rect);
        return path;
    }
    const double d = 2 * r;
    const double l = rect.left(), t = rect.top(), rt = rect.right(), b = rect.bottom();
    // The outline runs clockwise on screen from the end of the top-left corner, each rounded
    // corner an arc and each square one a plain vertex.
    path.moveTo(l + (corners.topLeft ? r : 0), t);
    path.lineTo(rt - (corners.topRight ? r : 0), t);
    if (corners.topRight)
        path.arcTo(QRectF(rt - d, t, d, d), 90, -90);
    path.lineTo(rt, b - (corners.bottomRight ? r : 0));
    if (corners.bottomRight)
        path.arcTo(QRectF(rt - d, b - d, d, d), 0, -90);
    path.lineTo(l + (corners.bottomLeft ? r : 0), b);
    if (corners.bottomLeft)
        path.arcTo(QRectF(l, b - d, d, d), 270, -90);
    path.lineTo(l, t + (corners.topLeft ? r : 0));
    if (corners.topLeft)
        path.arcTo(QRectF(l, t, d, d), 180, -90);
    path.closeSubpath();
    return path;
}

// ---- TextBlock ----

namespace {
constexpr double unlimited = 1e7;
}

// Fewer than one line is taken as one.
TextBlock::TextBlock(const QString& text, const QFont& font, Qt::Alignment align, int maxLines)
    : m_text(text)
    , m_font(font)
    , m_align(align)
    , m_maxLines(std::max(1, maxLines))
{
    // Hard line breaks are kept; QTextLayout wants them as line separators.
    m_text.replace(u'\n', QChar::LineSeparator);
}

bool TextBlock::sameAs(const QString& text, const QFont& font, Qt::Alignment align, int maxLines) const
{
    // Compared as the constructor would keep it, without making that copy: this runs at each
    // measure and paint of a text.
    const auto keptAs = [](QChar kept, QChar given) {
        // A given newline matches a kept line separator, just as the constructor stores it.
        return kept == (given == u'\n' ? QChar(QChar::LineSeparator) : given);
    };
    return m_align == align && m_maxLines == std::max(1, maxLines) && m_font == font &&
           std::equal(m_text.cbegin(), m_text.cend(), text.cbegin(), text.cend(), keptAs);
}

std::shared_ptr<const TextBlock::Layout> TextBlock::layoutFor(double width) const
{
    Cache& c = *m_cache;
    // The two most recently used widths are kept; a hit in the second slot is swapped to the
    // front.
    for (int i = 0; i < 2; ++i)
        if (c.layout[i] && c.width[i] == width) {
            if (i == 1) { // the most recent first
                std::swap(c.width[0], c.width[1]);
                std::swap(c.layout[0], c.layout[1]);
            }
            return c.layout[0];
        }
    // A miss drops the older entry and moves the newer one to the second slot.
    c.width[1] = c.width[0];
    c.layout[1] = std::move(c.layout[0]);
    c.width[0] = width;
    // Returned as a shared pointer, so a caller keeps its layout even after later calls push it
    // out of the cache.
    c.layout[0] = std::make_shared<const Layout>(makeLayout(width));
    return c.layout[0];
}

TextBlock::Layout TextBlock::makeLayout(double width) const
{
    Layout result;
    result.layout = std::make_unique<QTextLayout>(m_text, m_font);
    QTextOption option;
    option.setAlignment(m_align);
    // Wrapping, at word boundaries or anywhere when a word is too long, is used only when more
    // than one line is allowed and a real width is given.
    option.setWrapMode(m_maxLines > 1 && width < unlimited ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    result.layout->setTextOption(option);
    result.layout->setCacheEnabled(true);
    result.layout->beginLayout();
    double y = 0;
    int shownEnd = 0;
    // At most m_maxLines lines are created; shownEnd is where the last created line ends.
    for (int n = 0; n < m_maxLines; ++n) {
        QTextLine line = result.layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max(0.0, width));
        line.setPosition(QPointF(0, y));
        y += line.height();
        shownEnd = line.textStart() + line.textLength();
    }
    result.layout->endLayout();
    // Text left over after the last allowed line is not shown.
    result.clippedLines = shownEnd < m_text.size();
    // An empty text is still one line of the font tall.
    if (result.layout->lineCount() == 0 || m_text.isEmpty())
        y = std::max(y, QFontMetricsF(m_font).height());
    result.height = y;
    return result;
}

QSizeF TextBlock::naturalSize() const
{
    // Laid out at the unlimited width, so the natural width is that of the widest line.
    const auto l = layoutFor(unlimited);
    double width = 0;
    for (int i = 0; i < l->layout->lineCount(); ++i)
        width = std::max(width, l->layout->lineAt(i).naturalTextWidth());
    return {width, l->height};
}

double TextBlock::heightForWidth(double width) const
{
    return layoutFor(width)->height;
}

int TextBlock::lineCount(double width) const
{
    return layoutFor(width)->layout->lineCount();
}

bool TextBlock::overflows(const QSizeF& box) const
{
    const auto l = layoutFor(box.width());
    // Half a pixel of slack keeps rounding from counting as overflow.
    if (l->clippedLines || l->height > box.height() + 0.5)
        return true;
    for (int i = 0; i < l->layout->lineCount(); ++i)
        if (l->layout->lineAt(i).naturalTextWidth() > box.width() + 0.5)
            return true;
    return false;
}

void TextBlock::drawLines(QPainter& painter, const Layout& layout, QPointF origin, QRgb color) const
{
    painter.setPen(QColor::fromRgba(color));
    layout.layout->draw(&painter, origin);
}

void TextBlock::paint(QPainter& painter, const QRectF& box, QRgb color, const std::vector<TextShadow>& shadows) const
{
    // An empty or negative box draws nothing.
    if (box.width() <= 0 || box.height() <= 0)
        return;
    const auto cached = layoutFor(box.width());
    const Layout& layout = *cached;
    bool wide = false;
    for (int i = 0; i < layout.layout->lineCount(); ++i)
        wide = wide || layout.layout->lineAt(i).naturalTextWidth() > box.width() + 0.5;
    const bool tall = layout.clippedLines || layout.height > box.height() + 0.5;

    auto drawAll = [&](QPainter& p, QPointF origin) {
        // Shadows are drawn in the order given, each under the text, which is drawn last.
        for (const TextShadow& s : shadows) {
            if (qAlpha(s.color) == 0)
                continue;
            const double sigma = blurSigma(s.blurRadius);
            if (sigma <= 0) {
                // An unblurred shadow is the text itself, offset and in the shadow's colour.
                drawLines(p, layout, origin + s.offset, s.color);
                continue;
            }
            const double margin = std::ceil(sigma * 3) + 1;
            // The mask covers the box width and the laid-out height at the shadow's offset, plus
            // room for the blur.
            const QRectF bounds = QRectF(origin + s.offset, QSizeF(box.width(), layout.height))
                                      .adjusted(-margin, -margin, margin, margin)
                                      .toAlignedRect();
            paintBlurred(p, bounds, sigma, s.color,
                         [&](QPainter& mp) { drawLines(mp, layout, origin + s.offset, 0xFF000000); });
        }
        drawLines(p, layout, origin, color);
    };

    // Text that fits is drawn straight onto the painter.
    if (!wide && !tall) {
        painter.save();
        drawAll(painter, box.topLeft());
        painter.restore();
        return;
    }
    // Overflow: draw into a layer the size of the box and fade its end out.
    const double dpr = devicePixelRatio(painter);
    // The layer is exactly the box, so anything drawn beyond it, shadows too, is cut off.
    QImage layer(QSize(truncToInt(std::ceil(box.width() * dpr)), truncToInt(std::ceil(box.height() * dpr))),
                 QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(dpr);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setRenderHints(painter.renderHints());
        drawAll(p, QPointF(0, 0));
        QLinearGradient fade;
        // Too wide takes precedence: the fade runs over the width of that one character at the
        // right end; otherwise over half a line at the bottom.
        if (wide) {
            const double fadeWidth = QFontMetricsF(m_font).horizontalAdvance(QChar(0x2026));
            fade = QLinearGradient(box.width() - fadeWidth, 0, box.width(), 0);
        } else {
            const double fadeHeight = QFontMetricsF(m_font).height() / 2;
            fade = QLinearGradient(0, box.height() - fadeHeight, 0, box.height());
        }
        fade.setColorAt(0, QColor(255, 255, 255, 255));
        fade.setColorAt(1, QColor(255, 255, 255, 0));
        // DestinationIn multiplies the layer's alpha by the gradient's, opaque before the fade
        // starts and transparent at the box's edge.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.fillRect(QRectF(0, 0, box.width(), box.height()), fade);
    }
    painter.drawImage(box.topLeft(), layer);
}

void paintTextShadow(QPainter& painter, const TextBlock& block, const QRectF& box, const TextShadow& shadow)
{
    if (qAlpha(shadow.color) == 0 || box.isEmpty())
        return;
    const double sigma = blurSigma(shadow.blurRadius);
    // With no blur the margin is 1 and blurImage leaves the mask as it is, so the shadow is a
    // sharp copy.
    const double margin = std::ceil(sigma * 3) + 1;
    const QRectF moved = box.translated(shadow.offset);
    const QRectF bounds = moved.adjusted(-margin, -margin, margin, margin).toAlignedRect();
    // The block is drawn in opaque black at the offset box with no shadows of its own; an
    // overflowing text keeps its fade in the shadow too.
    paintBlurred(painter, bounds, sigma, shadow.color, [&](QPainter& p) { block.paint(p, moved, 0xFF000000, {}); });
}

} // namespace varnhold
