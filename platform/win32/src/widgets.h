#pragma once
// The Qt widgets behind windows. Their Qt events become the messages Windows would send.
#include "internal.h"

#include <QWidget>

namespace brimvale::win32::detail {

// Every widget that stands for a window knows its handle.
class WindowWidget {
public:
    explicit WindowWidget(HWND handle) : handle_(handle) {}
    virtual ~WindowWidget() = default;
    HWND handle() const { return handle_; }

private:
    HWND handle_;
};

class ClientAreaWidget final : public QWidget, public WindowWidget {
public:
    ClientAreaWidget(HWND handle, QWidget* frame);

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// A top-level window: the menu bar (when one is set) above the client area.
class FrameWindowWidget final : public QWidget, public WindowWidget {
public:
    explicit FrameWindowWidget(HWND handle);
    ClientAreaWidget* client() const { return client_; }
    void setMenuBar(QWidget* menuBar);
    void layoutClient();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    ClientAreaWidget* client_;
    QPointer<QWidget> menuBar_;
    bool screenWatched_ = false;
};

class ChildWindowWidget final : public QWidget, public WindowWidget {
public:
    ChildWindowWidget(HWND handle, QWidget* parent);

protected:
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace brimvale::win32::detail
