/*
 * Implements the null advertising network. Initialising it fails, its controllers never load or
 * signal, and each banner is a margin-free box holding only the slot's placeholder.
 */
#include "platform/services/ads/adnetwork.h"

#include <QVBoxLayout>
#include <QWidget>

namespace varnhold {

namespace {

class NullBannerController final : public AdBannerController {
public:
    void load() override {}
    bool isLoaded() const override { return false; }
    bool isLoading() const override { return false; }
};

} // namespace

QCoro::Task<void> NullAdNetwork::initialize()
{
    // The exception is thrown inside the coroutine body, so it reaches whoever awaits the task.
    // The co_return is what makes this function a coroutine.
    throw AdNetworkError("no advertising network on this platform");
    co_return;
}

std::unique_ptr<AdBannerController> NullAdNetwork::createBannerController()
{
    return std::make_unique<NullBannerController>();
}

QWidget* NullAdNetwork::createBanner(const AdBannerRequest& request, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    // Without a placeholder maker, the box stays empty.
    if (request.placeholder)
        layout->addWidget(request.placeholder());
    return box;
}

} // namespace varnhold
