#pragma once
// The ad slot: a banner place at the foot of the chart cards, between phone list rows,
// on the phone edit page and in the side menu. Nothing at all while banners are off or
// the application is starting (always so on the desktop), the placeholder while the
// network has not started, else the network's banner.
#include "calculator/ads/adsdata.h"

#include <QMarginsF>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace varnhold {

class BannerAdWidgetNAF : public QWidget {
    Q_OBJECT
public:
    static constexpr int retryIntervalMs = 5000;
    static constexpr int stateIntervalMs = 500;

    enum class Content { none, placeholder, banner };

    BannerAdWidgetNAF(const QMarginsF& padding, AdsBannerSize size, QWidget* parent = nullptr);
    ~BannerAdWidgetNAF() override;

    // A rebuild: shows what the flags ask for now. The first rebuild in which banners
    // may show asks for a banner and starts the two timers (once per slot).
    void refresh();
    void setProps(const QMarginsF& padding, AdsBannerSize size);

    Content content() const { return m_content; }
    // The network's banner is on screen.
    bool shown() const { return m_shown; }
    AdBannerController* controller() const { return m_controller.get(); }
    bool loading() const { return m_loading; }
    AdsBannerSize bannerSize() const { return m_size; }
    QMarginsF padding() const { return m_padding; }
    // What fills the slot now (the placeholder or the network's banner), if anything.
    QWidget* contentWidget() const { return m_child; }

    // What the timers do when they fire; tests call them rather than wait.
    void retryTick(); // every 5 s: ask again while no banner came and data flows
    void stateTick(); // every 500 ms: a changed ad state rebuilds the slot
    const QTimer& retryTimer() const { return m_retryTimer; }
    const QTimer& stateTimer() const { return m_stateTimer; }
    // Tests: slots made afterwards use these intervals; nullopt restores the default.
    static void setIntervalsForTests(std::optional<int> retryMs, std::optional<int> stateMs);

private:
    void startLoading();
    void setContent(Content content);
    QWidget* makePlaceholder();

    QMarginsF m_padding;
    AdsBannerSize m_size;
    std::unique_ptr<AdBannerController> m_controller;
    bool m_shown = false;
    bool m_loading = false; // the load machinery runs
    Content m_content = Content::none;
    QPointer<QWidget> m_child;
    QVBoxLayout* m_layout;
    QTimer m_retryTimer;
    QTimer m_stateTimer;
};

// The black box with the network's picture and caption that stands for a banner.
class AdPlaceholder : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb fillColor = 0x0A000000; // black at alpha 10
    static constexpr int pictureSize = 25;
    static const QString picturePath; // in the asset bundle

    // `size` -1 x -1 (adaptive): the width it is given, 50 high. Never wider than its room.
    explicit AdPlaceholder(QSize size, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize m_size;
};

class AdBanner {
public:
    AdBanner() = delete;

    static BannerAdWidgetNAF* ShowBanner(const QMarginsF& padding, AdsBannerSize size, QWidget* parent = nullptr);

    // The banner that follows the list row at `index` of `count` rows, if any: after the
    // second row, every tenth and the last of five or more (a large one there).
    static std::optional<AdsBannerSize> listBanner(int index, int count);
    // The card alone, or a column of the card and that banner (which then owns the card).
    static QWidget* insertAdsInList(int index, int count, QWidget* card);

    // Rebuilds every live slot (the application's 1-second timer, a changed flag).
    static void refreshAll();
};

} // namespace varnhold
