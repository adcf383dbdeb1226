#pragma once
// The desktop window set-up, through a window shell the root is given (the host's shell in
// the program, a recording fake in tests).
#include <QSize>
#include <QString>
#include <functional>

namespace brimvale {

inline constexpr QSize mainWindowsSize{1024, 768};
// The window title: the product's display name, a fixed text.
inline const QString productDisplayName = QStringLiteral("Brimvale");

class WindowShell {
public:
    virtual ~WindowShell() = default;
    virtual void whenReady(std::function<void()> callback) = 0;
    virtual void setMinimumSize(QSize size) = 0;
    virtual void setSize(QSize size) = 0;
    virtual void centre() = 0;
    virtual void setTitle(const QString& title) = 0;
    virtual void show() = 0;
};

// Over DesktopWindowShell: the host's window through the window-control plugin.
class HostWindowShell final : public WindowShell {
public:
    void whenReady(std::function<void()> callback) override;
    void setMinimumSize(QSize size) override;
    void setSize(QSize size) override;
    void centre() override;
    void setTitle(const QString& title) override;
    void show() override;
};

// Minimum size and size 1024 x 768, centred, the display name as title, shown.
void setUpDesktopWindow(WindowShell& shell);

} // namespace brimvale
