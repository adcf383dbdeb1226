/*
 * Stands in for the root's menu bar and window shell, recording what the root sends as data a test
 * can read and holding the shell's ready callbacks until the test runs them. Fakes builds the
 * root's options around those two and around counters for exits and about forms.
 */
#pragma once
// Fakes of the root's platform ends and a root made with them.
#include "application/root.h"

#include <QList>
#include <QVariantList>
#include <functional>
#include <memory>

namespace apptest {

struct FakeMenuChannel final : brimvale::MenuBarChannel {
    QList<QVariantList> sent;
    std::function<void(qint64)> handler;
    void setMenu(const QVariantList& menus) override { sent << menus; }
    void setSelectedHandler(std::function<void(qint64)> h) override { handler = std::move(h); }
};

struct FakeShell final : brimvale::WindowShell {
    QStringList calls;
    std::vector<std::function<void()>> pending;
    void whenReady(std::function<void()> callback) override { pending.push_back(std::move(callback)); }
    // Each call is kept in order as text: setSize(QSize(800, 600)) records "size 800x600".
    void setMinimumSize(QSize s) override { calls << QStringLiteral("min %1x%2").arg(s.width()).arg(s.height()); }
    void setSize(QSize s) override { calls << QStringLiteral("size %1x%2").arg(s.width()).arg(s.height()); }
    void centre() override { calls << QStringLiteral("centre"); }
    void setTitle(const QString& t) override { calls << QStringLiteral("title ") + t; }
    void show() override { calls << QStringLiteral("show"); }
    void runPending()
    {
        // Moved out and cleared first, so a callback that calls whenReady again queues for the
        // next runPending instead of growing the list being walked.
        auto run = std::move(pending);
        pending.clear();
        for (auto& f : run)
            f();
    }
};

struct Fakes {
    std::shared_ptr<FakeMenuChannel> menu = std::make_shared<FakeMenuChannel>();
    std::shared_ptr<FakeShell> shell = std::make_shared<FakeShell>();
    int year = 2031;
    QList<int> exits;
    int abouts = 0;

    brimvale::myApp::Options options(brimvale::StartupSteps steps = {})
    {
        brimvale::myApp::Options o;
        o.steps = std::move(steps);
        o.menuChannel = menu;
        o.windowShell = shell;
        // The hooks capture this: the Fakes object must outlive the options and the root made with
        // them.
        o.currentYear = [this] { return year; };
        o.exitProcess = [this](int code) { exits << code; };
        o.showAbout = [this] { ++abouts; };
        return o;
    }
};

// Steps that touch no file: every one succeeds at once.
inline brimvale::StartupSteps quietSteps()
{
    brimvale::StartupSteps s;
    // Every step shares one coroutine that finishes without suspending.
    const auto ok = []() -> QCoro::Task<> { co_return; };
    s.translations = ok;
    s.consent = ok;
    s.appInit = ok;
    s.dbInitialise = ok;
    s.checkTable = ok;
    s.updateTable = ok;
    return s;
}

} // namespace apptest
