#pragma once
// Opens an address outside the program (a store page, a web page).
#include <QUrl>
#include <qcoro/qcorotask.h>

namespace varnhold {

class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    // Whether the system took the address; an error while launching is false too.
    virtual QCoro::Task<bool> launch(QUrl url) = 0;
};

// Opens nothing and says so.
class NullUrlLauncher final : public UrlLauncher {
public:
    QCoro::Task<bool> launch(QUrl url) override;
};

// The desktop's own handler of the address (QDesktopServices).
class DesktopUrlLauncher final : public UrlLauncher {
public:
    QCoro::Task<bool> launch(QUrl url) override;
};

} // namespace varnhold
