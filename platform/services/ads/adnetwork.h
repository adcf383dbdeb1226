#pragma once
// What the application asks of an advertising network. This platform has none: the null
// network below answers, so an enabled slot shows its placeholder. Tests put a fake in.
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>
#include <stdexcept>

class QWidget;

namespace varnhold {

// Asks the network for one banner and says when it came.
class AdBannerController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void load() = 0;
    virtual bool isLoaded() const = 0;
    // A load was asked for and has neither delivered nor failed yet.
    virtual bool isLoading() const = 0;

signals:
    void loaded();
    void failedToLoad(const QString& reason);
};

// What a slot hands the network's banner component.
struct AdBannerRequest {
    QString unitId;
    QSize size; // logical pixels; -1 x -1 asks for the network's adaptive size
    AdBannerController* controller = nullptr;
    // Makes the content the component shows while loading and after an error.
    std::function<QWidget*()> placeholder;
    // Called each time the network builds its banner content.
    std::function<void()> built;
};

class AdNetworkError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    // Starts the network; an AdNetworkError means it serves no banner this run.
    virtual QCoro::Task<void> initialize() = 0;
    // The network library's own flag: it has finished initialising.
    virtual bool isInitialized() const = 0;
    virtual void setTestDeviceIds(const QStringList& ids) = 0;
    virtual void setAppOpenUnitId(const QString& id) = 0;
    virtual void setBannerUnitId(const QString& id) = 0;
    virtual std::unique_ptr<AdBannerController> createBannerController() = 0;
    // The network's banner component, a child of `parent`.
    virtual QWidget* createBanner(const AdBannerRequest& request, QWidget* parent) = 0;
};

// No network: initialising fails, controllers never load, a banner is its placeholder.
class NullAdNetwork final : public AdNetwork {
public:
    QCoro::Task<void> initialize() override;
    bool isInitialized() const override { return false; }
    void setTestDeviceIds(const QStringList&) override {}
    void setAppOpenUnitId(const QString&) override {}
    void setBannerUnitId(const QString&) override {}
    std::unique_ptr<AdBannerController> createBannerController() override;
    QWidget* createBanner(const AdBannerRequest& request, QWidget* parent) override;
};

} // namespace varnhold
