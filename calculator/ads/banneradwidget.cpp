/*
 * Implements the ad slot widget, its placeholder box, and helpers that place slots in lists. Each
 * slot owns a banner controller made by the current network and registers itself in a set of live
 * slots, so refreshAll can reach it. On every refresh the slot chooses nothing, the placeholder or
 * the network's banner from the global ad flags. The first refresh with banners allowed starts a
 * load and two timers. One asks again while no banner has arrived; the other rebuilds the slot
 * after the first banner is built.
 */
#include "calculator/ads/banneradwidget.h"

#include "components/kit.h"
#include "components/vqdrawtext.h"
#include "core/assetloader.h"
#include "core/connectivity.h"
#include "core/device.h"
#include "core/globalstate.h"

#include <QImage>
#include <QPainter>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>

namespace varnhold {

namespace {

std::optional<int>& retryIntervalOverride()
{
    static std::optional<int> ms;
    return ms;
}

std::optional<int>& stateIntervalOverride()
{
    static std::optional<int> ms;
    return ms;
}

QSet<BannerAdWidgetNAF*>& liveSlots()
{
    static QSet<BannerAdWidgetNAF*> all;
    return all;
}

bool bannersAllowed()
{
    // Both flags must be set; either one false empties every slot.
    return adsData::fireadmobVisible && globalVar::initAppPerform;
}

const QImage& placeholderPicture()
{
    // Read once; a missing picture leaves the box with its caption only.
    static const QImage picture = [] {
        QImage image;
        try {
            image.loadFromData(AssetLoader::readFile(AdPlaceholder::picturePath));
        } catch (const AssetError&) {
        }
        return image;
    }();
    return picture;
}

// Height of the placeholder when its size is adaptive (width -1).
constexpr int kAdaptiveHeight = 50;

} // namespace

BannerAdWidgetNAF::BannerAdWidgetNAF(const QMarginsF& padding, AdsBannerSize size, QWidget* parent)
    : QWidget(parent)
    , m_padding(padding)
    , m_size(size)
    , m_controller(adMobNAF::network().createBannerController())
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The intervals are read once here, so a test override affects only slots built after it.
    m_retryTimer.setInterval(retryIntervalOverride().value_or(retryIntervalMs));
    m_stateTimer.setInterval(stateIntervalOverride().value_or(stateIntervalMs));
    connect(&m_retryTimer, &QTimer::timeout, this, &BannerAdWidgetNAF::retryTick);
    connect(&m_stateTimer, &QTimer::timeout, this, &BannerAdWidgetNAF::stateTick);
    // A finished load marks the banner as shown and rebuilds, which swaps the placeholder for the
    // banner once the network has started.
    connect(m_controller.get(), &AdBannerController::loaded, this, [this] {
        m_shown = true;
        refresh();
    });
    liveSlots().insert(this);
    refresh();
}

BannerAdWidgetNAF::~BannerAdWidgetNAF()
{
    liveSlots().remove(this);
    m_retryTimer.stop();
    m_stateTimer.stop();
    // The network's banner goes before the controller it was given.
    delete m_child;
}

void BannerAdWidgetNAF::setIntervalsForTests(std::optional<int> retryMs, std::optional<int> stateMs)
{
    retryIntervalOverride() = retryMs;
    stateIntervalOverride() = stateMs;
}

void BannerAdWidgetNAF::setProps(const QMarginsF& padding, AdsBannerSize size)
{
    const bool sizeChanged = size != m_size;
    m_padding = padding;
    m_size = size;
    if (sizeChanged)
        setContent(Content::none); // the network's banner is made for one size
    refresh();
}

void BannerAdWidgetNAF::startLoading()
{
    // Once per slot, at the first rebuild in which banners may show: a slot made while
    // they were off still gets its banner when they are turned on.
    if (m_loading)
        return;
    m_loading = true;
    AdNetwork& net = adMobNAF::network();
    net.setAppOpenUnitId(adsData::getAppId());
    net.setBannerUnitId(adsData::getBannerId());
    m_controller->load();
    m_retryTimer.start();
    m_stateTimer.start();
}

void BannerAdWidgetNAF::retryTick()
{
    // Nothing is asked while the network has not started, a banner is already on screen, or there
    // is no data connection.
    if (!adsData::fireadmobInitialised || m_shown || !Internet::asDataConnection)
        return;
    // A load still on its way is not asked for twice.
    if (m_controller->isLoaded() || m_controller->isLoading())
        return;
    m_controller->load();
}

void BannerAdWidgetNAF::stateTick()
{
    if (!adsData::fireadmobInitialised || !adsData::fireadmobStateChange)
        return;
    // The flag is global: the first slot whose timer fires clears it and rebuilds only itself.
    adsData::fireadmobStateChange = false;
    refresh();
}

void BannerAdWidgetNAF::refresh()
{
    if (!bannersAllowed()) {
        setContent(Content::none);
        return;
    }
    startLoading();
    // Until fireadmobInitialised is set the placeholder stands in; a refresh after init swaps in
    // the banner.
    setContent(adsData::fireadmobInitialised ? Content::banner : Content::placeholder);
}

QWidget* BannerAdWidgetNAF::makePlaceholder()
{
    // Called here and by the network through request.placeholder, so either path clears m_shown.
    m_shown = false;
    return new AdPlaceholder(adSizeConvert(m_size));
}

void BannerAdWidgetNAF::setContent(Content content)
{
    // The child is kept when the kind is unchanged and, for a placeholder or banner, the child
    // still exists. m_child is a QPointer, so a child deleted elsewhere reads as null and is
    // rebuilt.
    const bool kept = content == m_content && (content == Content::none || m_child);
    if (kept) {
        if (content == Content::placeholder)
            m_shown = false; // a placeholder on screen means no banner is
    } else {
        // Deleting the old child first keeps at most one widget in the layout.
        delete m_child;
        m_content = content;
        QMargins margins;
        if (content == Content::placeholder) {
            m_child = makePlaceholder();
        } else if (content == Content::banner) {
            AdBannerRequest request;
            request.unitId = adsData::getBannerId();
            request.size = adSizeConvert(m_size);
            request.controller = m_controller.get();
            request.placeholder = [this] { return makePlaceholder(); };
            // Only the first build across all slots raises fireadmobStateChange; asBuilder then
            // stays set, so later builds do not raise it.
            request.built = [this] {
                m_shown = true;
                if (!adsData::asBuilder)
                    adsData::fireadmobStateChange = true;
                adsData::asBuilder = true;
            };
            m_child = adMobNAF::network().createBanner(request, this);
            // Padding applies only around the network's banner; the placeholder and the empty slot
            // get zero margins.
            margins = m_padding.toMargins();
        }
        m_layout->setContentsMargins(margins);
        if (m_child) {
            // Never wider than the room the slot is given.
            const bool adaptive = m_size == AdsBannerSize::adaptive;
            m_child->setMinimumWidth(0);
            m_child->setSizePolicy(adaptive ? QSizePolicy::Expanding : QSizePolicy::Maximum, QSizePolicy::Fixed);
            m_layout->addWidget(m_child, 0, adaptive ? Qt::Alignment() : Qt::AlignHCenter);
        }
        updateGeometry();
    }
    // Runs on every call, including when the child is kept, passing whether anything fills the
    // slot.
    applyVisible(this, content != Content::none);
}

const QString AdPlaceholder::picturePath = QStringLiteral("packages/varnhold/assets/images/logo-admob_128x128.png");

AdPlaceholder::AdPlaceholder(QSize size, QWidget* parent)
    : QWidget(parent)
    , m_size(size)
{
    // A negative width is the adaptive size from adSizeConvert.
    const bool adaptive = size.width() < 0;
    setSizePolicy(adaptive ? QSizePolicy::Expanding : QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);
    column->addSpacing(pictureSize); // the picture is painted there
    column->addWidget(new VqDrawText({}, this), 0, Qt::AlignHCenter);
    column->addStretch(1);
}

QSize AdPlaceholder::sizeHint() const
{
    if (m_size.width() < 0)
        return {0, kAdaptiveHeight};
    return m_size;
}

QSize AdPlaceholder::minimumSizeHint() const
{
    // Width 0 lets the layout squeeze the box below its hint into a narrow room; the height stays
    // fixed.
    return {0, sizeHint().height()};
}

void AdPlaceholder::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(fillColor));
    const QImage& picture = placeholderPicture();
    if (picture.isNull())
        return;
    const auto* text = findChild<VqDrawText*>();
    // The picture sits just above the caption, or ends at mid-height without one. Example: a width
    // of 320 gives a left edge of (320 - 25) / 2 = 147.
    const int textTop = text ? text->geometry().top() : height() / 2;
    const QRect target((width() - pictureSize) / 2, textTop - pictureSize, pictureSize, pictureSize);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
}

BannerAdWidgetNAF* AdBanner::ShowBanner(const QMarginsF& padding, AdsBannerSize size, QWidget* parent)
{
    return new BannerAdWidgetNAF(padding, size, parent);
}

std::optional<AdsBannerSize> AdBanner::listBanner(int index, int count)
{
    // Row 0 never gets a banner.
    if (!bannersAllowed() || index < 1)
        return std::nullopt;
    const bool last = index == count - 1;
    // Example for count 25: standard banners follow rows 1, 10 and 20, and a large one follows row
    // 24. With count 4 the last row gets none.
    if (index == 1 || index % 10 == 0 || (last && count >= 5))
        return last ? AdsBannerSize::largeBanner : AdsBannerSize::banner;
    return std::nullopt;
}

QWidget* AdBanner::insertAdsInList(int index, int count, QWidget* card)
{
    const std::optional<AdsBannerSize> banner = listBanner(index, count);
    if (!banner)
        return card;
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Adding the card to the column's layout reparents it to the column, which then owns it.
    layout->addWidget(card);
    layout->addWidget(ShowBanner({}, *banner, column));
    return column;
}

void AdBanner::refreshAll()
{
    // A slot's refresh may make or remove others: walk a copy and skip the gone ones.
    const QSet<BannerAdWidgetNAF*> all = liveSlots();
    for (BannerAdWidgetNAF* slot : all) {
        if (liveSlots().contains(slot))
            slot->refresh();
    }
}

} // namespace varnhold
