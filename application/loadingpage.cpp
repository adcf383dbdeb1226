#include "application/loadingpage.h"

#include "application/applog.h"
#include "core/assetloader.h"
#include "core/device.h"
#include "core/globalstate.h"
#include "core/typedlists.h"
#include "core/culture.h"
#include "core/translations.h"

#include <QLocale>
#include <QPainter>

namespace brimvale {

using varnhold::Device;
using varnhold::globalVar;

loadingPage::loadingPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("loadingPage"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_splash.load(varnhold::AssetLoader::resolve(QStringLiteral("assets/images/splash.png")));
}

double loadingPage::barFraction(double value, double max) { return max > 0 ? value / max : 0.0; }

int loadingPage::currencyDecimals(const QLocale& locale)
{
    const QString text = locale.toCurrencyString(1.0, QStringLiteral("X"));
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
    if (height() > 0)
        m_aspectRatio = double(width()) / double(height());
    update();
}

void loadingPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (height() > 0)
        m_aspectRatio = double(width()) / double(height());
}

void loadingPage::setFailure(const QString& line)
{
    m_failure = line;
    update();
}

void loadingPage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(background));
    const bool desktop = Device::isDesktop();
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
        QFont f = font();
        f.setPixelSize(14);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, box.bottom() + 16, width(), 24), Qt::AlignHCenter | Qt::AlignVCenter, m_failure);
    }
    const varnhold::ProgressStruc& progress = globalVar::dataInitProgress();
    const QRectF track(0, height() - barHeight, width(), barHeight);
    p.fillRect(track, QColor::fromRgba(barTrack));
    const double fraction = std::clamp(barFraction(progress.value, progress.max), 0.0, 1.0);
    p.fillRect(QRectF(track.topLeft(), QSizeF(track.width() * fraction, barHeight)), QColor::fromRgba(barColor));
    traceStartup("first frame");
}

} // namespace brimvale
