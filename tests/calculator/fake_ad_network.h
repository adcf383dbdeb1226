#pragma once
// An advertising network for tests: initialising succeeds or fails as told, controllers
// deliver or fail on demand, and a banner is a plain box of the asked size that shows
// the slot's placeholder until its controller has a banner.
#include "platform/services/ads/adnetwork.h"

#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <vector>

namespace adtest {

// What the network was asked, kept apart from it so controllers can outlive it.
struct FakeAdLog {
    int initCalls = 0;
    int loads = 0;
    int bannersMade = 0;
    QStringList testDeviceIds;
    QString appOpenUnitId;
    QString bannerUnitId;
    QSize lastRequestSize;
};

class FakeBannerController final : public varnhold::AdBannerController {
public:
    explicit FakeBannerController(std::shared_ptr<FakeAdLog> log)
        : m_log(std::move(log))
    {
    }

    void load() override
    {
        ++m_log->loads;
        ++loads;
        m_loading = true;
    }
    bool isLoaded() const override { return m_loaded; }
    bool isLoading() const override { return m_loading; }

    void deliver()
    {
        m_loading = false;
        m_loaded = true;
        emit loaded();
    }
    void fail()
    {
        m_loading = false;
        emit failedToLoad(QStringLiteral("no fill"));
    }

    int loads = 0;

private:
    std::shared_ptr<FakeAdLog> m_log;
    bool m_loading = false;
    bool m_loaded = false;
};

// The network's banner component: the placeholder while loading, a coloured box once
// the controller has a banner (telling the slot it was built).
class FakeBannerView final : public QWidget {
public:
    static constexpr QRgb adColor = 0xFF3F51B5;

    FakeBannerView(const varnhold::AdBannerRequest& request, QWidget* parent)
        : QWidget(parent)
        , m_request(request)
        , m_layout(new QVBoxLayout(this))
    {
        m_layout->setContentsMargins(0, 0, 0, 0);
        const QSize s = request.size.width() < 0 ? QSize(320, 50) : request.size;
        setFixedSize(s);
        QObject::connect(request.controller, &varnhold::AdBannerController::loaded, this, [this] { build(); });
        build();
    }

    bool showsAd() const { return m_ad != nullptr; }

private:
    void build()
    {
        delete m_content;
        if (m_request.controller->isLoaded()) {
            m_ad = new QWidget(this);
            m_ad->setAutoFillBackground(true);
            QPalette p = m_ad->palette();
            p.setColor(QPalette::Window, QColor::fromRgba(adColor));
            m_ad->setPalette(p);
            m_content = m_ad;
            m_request.built();
        } else {
            m_ad = nullptr;
            m_content = m_request.placeholder();
        }
        m_layout->addWidget(m_content);
    }

    varnhold::AdBannerRequest m_request;
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_content;
    QWidget* m_ad = nullptr;
};

class FakeAdNetwork final : public varnhold::AdNetwork {
public:
    explicit FakeAdNetwork(bool initSucceeds = true)
        : m_initSucceeds(initSucceeds)
    {
    }

    QCoro::Task<void> initialize() override
    {
        ++log->initCalls;
        if (!m_initSucceeds)
            throw varnhold::AdNetworkError("fake network refused to start");
        m_initialized = true;
        co_return;
    }
    bool isInitialized() const override { return m_initialized; }
    void setTestDeviceIds(const QStringList& ids) override { log->testDeviceIds = ids; }
    void setAppOpenUnitId(const QString& id) override { log->appOpenUnitId = id; }
    void setBannerUnitId(const QString& id) override { log->bannerUnitId = id; }
    std::unique_ptr<varnhold::AdBannerController> createBannerController() override
    {
        auto controller = std::make_unique<FakeBannerController>(log);
        controllers.push_back(controller.get());
        return controller;
    }
    QWidget* createBanner(const varnhold::AdBannerRequest& request, QWidget* parent) override
    {
        ++log->bannersMade;
        log->lastRequestSize = request.size;
        return new FakeBannerView(request, parent);
    }

    std::shared_ptr<FakeAdLog> log = std::make_shared<FakeAdLog>();
    // Every controller made, in order (they die with their slots: read them while those live).
    std::vector<FakeBannerController*> controllers;

private:
    bool m_initSucceeds;
    bool m_initialized = false;
};

} // namespace adtest
