/*
 * Draws the start-up page. Until it is revealed, the page is only a blank fill. Afterwards it
 * shows the blue background, the splash centred (lower on phones), any failure lines under it, and
 * a bar along the bottom that reads the global start-up progress at each paint. On the desktop a
 * single-shot timer reveals the page after revealDelayMs, and a failure reveals it at once. Phones
 * reveal immediately and also get a title placed by hand at the top right, since the page has no
 * layout. build refreshes the aspect ratio and the title; it sets the currency values only on its
 * first call.
 */
#include "application/loadingpage.h"

#include "application/applog.h"
#include "components/vqtext.h"
#include "core/assetloader.h"
#include "core/device.h"
#include "core/globalstate.h"
#include "core/product.h"
#include "core/typedlists.h"
#include "core/culture.h"
#include "core/translations.h"

#include <QImageReader>
#include <QLayout>
#include <QLocale>
#include <QPainter>
#include <QTimer>
#include <cmath>

namespace brimvale {

using varnhold::Device;
using varnhold::globalVar;

loadingPage::loadingPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("loadingPage"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Phones build the title and reveal at once, so no timer is made; m_revealTimer stays null,
    // which reveal and setRevealDelayForTests check.
    if (!Device::isDesktop()) {
        buildTitle();
        reveal();
        return;
    }
    // Blank at first (the main window's page colour): the page is drawn only once it has been
    // up long enough to be seen, so a quick start never decodes or paints the splash.
    m_revealTimer = new QTimer(this);
    m_revealTimer->setSingleShot(true);
    m_revealTimer->setInterval(revealDelayMs);
    connect(m_revealTimer, &QTimer::timeout, this, [this] { reveal(); });
    m_revealTimer->start();
}

void loadingPage::setRevealDelayForTests(int ms)
{
    // Nothing changes once revealed or without a timer. A positive delay restarts the timer with
    // that interval; zero or less reveals now.
    if (m_revealed || !m_revealTimer)
        return;
    if (ms <= 0)
        reveal();
    else
        m_revealTimer->start(ms);
}

void loadingPage::reveal()
{
    if (m_revealed)
        return;
    // The flag is set before the work so that later calls from the timer, a failure or tests
    // return early and the splash is decoded once. Stopping the timer keeps it from firing
    // needlessly afterwards.
    m_revealed = true;
    if (m_revealTimer)
        m_revealTimer->stop();
    // Decoded at the size it is drawn (the file is larger), once, when it is first needed.
    QImageReader reader(varnhold::AssetLoader::resolve(QStringLiteral("assets/images/splash.png")), "png");
    const QSize full = reader.size();
    // The target side is in device pixels: 128 on the desktop or 400 on phones, times the aspect
    // ratio (at least 1) and the pixel ratio. For example, a phone at ratio 0.5 and pixel ratio 3
    // gives 400*1*3 = 1200. Only an image larger than that is scaled down, keeping its shape.
    const int side = int(std::ceil((Device::isDesktop() ? 128.0 : 400.0) * std::max(1.0, m_aspectRatio) *
                                   devicePixelRatioF()));
    if (full.isValid() && (full.width() > side || full.height() > side))
        reader.setScaledSize(full.scaled(side, side, Qt::KeepAspectRatio));
    m_splash = QPixmap::fromImage(reader.read());
    m_splash.setDevicePixelRatio(devicePixelRatioF());
    update();
}

// The product's name, the maker's above it and the version below, in light grey with a
// shadow. The start-up chain fills the names in, so each build takes them again.
void loadingPage::buildTitle()
{
    using varnhold::product;
    using varnhold::TextAlign;
    constexpr QRgb grey = 0xFFDCDCDC; // grey 220
    const QString name = product::splashname.isEmpty() ? product::name : product::splashname;
    varnhold::VqTextProps props{.multiLines = true,
                                .textAbove = product::trademark,
                                .textAboveColor = grey,
                                .textAboveFontSize = 10,
                                .textAlign = TextAlign::right,
                                .textBelow = product::versionString(),
                                .textBelowAlign = TextAlign::right,
                                .textBelowColor = grey,
                                .textBelowFontSize = 14,
                                .textColor = grey,
                                .textFontSize = 22,
                                .textFontWeight = 700,
                                .textShadow = true};
    // The title is created once. After that it is given new props only when its name or version
    // text differ from what is shown, and otherwise placeTitle is skipped. m_shownVersion keeps
    // the version for that comparison.
    if (!m_title) {
        m_title = new varnhold::VqText(name, std::move(props), this);
        m_title->setObjectName(QStringLiteral("title"));
    } else if (m_title->text() != name || product::versionString() != m_shownVersion) {
        m_title->setProps(name, std::move(props));
    } else {
        return;
    }
    m_shownVersion = product::versionString();
    placeTitle();
}

// A title whose texts changed asks its parent to lay it out again (the page has no layout).
bool loadingPage::event(QEvent* event)
{
    // Placed before the base handles the event, so the title's new size is used at once.
    if (event->type() == QEvent::LayoutRequest)
        placeTitle();
    return QWidget::event(event);
}

void loadingPage::placeTitle()
{
    if (!m_title)
        return;
    if (QLayout* layout = m_title->layout())
        layout->activate();
    // Activating the title's layout first makes sizeHint follow changed texts. The width is the
    // preferred width, capped at the page width less titleRight on each side (never below zero).
    // The height follows that width, and the right edge sits titleRight from the page's edge.
    const int w = std::min(m_title->sizeHint().width(), std::max(0, width() - 2 * titleRight));
    const int h = m_title->hasHeightForWidth() ? m_title->heightForWidth(w) : m_title->sizeHint().height();
    m_title->setGeometry(width() - titleRight - w, titleTop, w, h);
}

double loadingPage::barFraction(double value, double max) { return max > 0 ? value / max : 0.0; }

int loadingPage::currencyDecimals(const QLocale& locale)
{
    const QString text = locale.toCurrencyString(1.0, QStringLiteral("X"));
    // Formats 1.0 with a placeholder symbol and counts the digits right after the locale's decimal
    // point: "X1.00" gives 2. No decimal point, or no digits after it, also gives 2.
    const int point = text.indexOf(locale.decimalPoint());
    if (point < 0)
        return 2;
    int digits = 0;
    for (int i = point + locale.decimalPoint().size(); i < text.size() && text.at(i).isDigit(); ++i)
        ++digits;
    return digits > 0 ? digits : 2;
}

void loadingPage::initLocalizations(const QString& localeName)
{
    // Only the first call sets the Culture values; later calls, even with another locale name,
    // change nothing.
    if (m_localeSet)
        return;
    m_localeSet = true;
    const QLocale locale(localeName);
    varnhold::Culture::currencySymbol = locale.currencySymbol(QLocale::CurrencySymbol);
    varnhold::Culture::decimalDigits = currencyDecimals(locale);
}

void loadingPage::build()
{
    initLocalizations(varnhold::lingua().locale().toString());
    // A zero height is skipped so nothing divides by zero; the ratio then keeps its last value (1
    // at first).
    if (height() > 0)
        m_aspectRatio = double(width()) / double(height());
    if (m_title)
        buildTitle();
    // Blank, the page shows no progress: a repaint would only flush the same pixels again
    // and wait for the display to take them.
    if (m_revealed)
        update();
}

void loadingPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (height() > 0)
        m_aspectRatio = double(width()) / double(height());
    placeTitle();
}

void loadingPage::setFailure(const QStringList& lines)
{
    if (lines == m_failure)
        return;
    m_failure = lines;
    // A non-empty list reveals the page at once, skipping the desktop delay. An empty list clears
    // the lines. An identical list has already returned without a repaint.
    if (!m_failure.isEmpty())
        reveal();
    if (m_revealed)
        update();
}

void loadingPage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!m_revealed) {
        p.fillRect(rect(), QColor::fromRgba(blankColor));
        return;
    }
    p.fillRect(rect(), QColor::fromRgba(background));
    const bool desktop = Device::isDesktop();
    // This box uses the raw aspect ratio, not the one clamped to at least 1 in reveal. The splash
    // is fitted inside the box with its shape kept.
    const double side = (desktop ? 128.0 : 400.0) * m_aspectRatio;
    QRectF box(0, 0, side, side);
    box.moveCenter(QPointF(width() / 2.0, height() / 2.0 + (desktop ? 0 : 100)));
    if (!m_splash.isNull()) {
        QSizeF fitted = QSizeF(m_splash.size()).scaled(box.size(), Qt::KeepAspectRatio);
        QRectF target(QPointF(), fitted);
        target.moveCenter(box.center());
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(target, m_splash, QRectF(m_splash.rect()));
    }
    if (!m_failure.isEmpty()) {
        // The first line bold, then the step, the reason and the file; paths wrap anywhere.
        auto flagsOf = [](const QString& text) {
            // Lines holding a slash or backslash may also break anywhere, so a long path without
            // spaces stays within the width.
            return int(Qt::AlignHCenter | Qt::TextWordWrap) |
                   (text.contains(u'/') || text.contains(u'\\') ? int(Qt::TextWrapAnywhere) : 0);
        };
        const double left = 24, width = this->width() - 48;
        double y = box.bottom() + 16;
        for (int i = 0; i < m_failure.size(); ++i) {
            QFont f = font();
            f.setPixelSize(i == 0 ? 16 : 14);
            f.setWeight(i == 0 ? QFont::Bold : QFont::Normal);
            p.setFont(f);
            p.setPen(Qt::white);
            const int flags = flagsOf(m_failure[i]);
            // Each line is measured with the same flags and width against a very tall rectangle to
            // get its wrapped height; the next line starts 6 pixels below it.
            const double h = QFontMetricsF(f).boundingRect(QRectF(0, 0, width, 1e6), flags, m_failure[i]).height();
            p.drawText(QRectF(left, y, width, h), flags, m_failure[i]);
            y += h + 6;
        }
    }
    const varnhold::ProgressStruc& progress = globalVar::dataInitProgress();
    const QRectF track(0, height() - barHeight, width(), barHeight);
    p.fillRect(track, QColor::fromRgba(barTrack));
    // Clamped to 0..1: a value past max fills the whole bar, and a max of zero or less leaves it
    // empty. For example, value 3 of max 4 fills three quarters of the width.
    const double fraction = std::clamp(barFraction(progress.value, progress.max), 0.0, 1.0);
    p.fillRect(QRectF(track.topLeft(), QSizeF(track.width() * fraction, barHeight)), QColor::fromRgba(barColor));
    traceStartup("loading page");
}

} // namespace brimvale
