/*
 * Builds a shown, active window for each test on top of AppTest's database. SetUp creates the
 * schema, sets the navigator's transition time to zero and points the asset loader at the test
 * assets. It then puts a Navigator, whose home is an auto-filled page, into a column with no
 * margins. The helpers drive that window through its platform window handle, so clicks and keys
 * take the same event path as a user's. form() reads whichever route the navigator has on top.
 * TearDown deletes the window and flushes deferred deletes before the base class tears down.
 */
#pragma once
// A real window with a navigator over a white page, on a fresh database with the
// application's tables: the list and the edit form open their dialogs in it.
#include "tests/application/app_fixture.h"
#include "tests/support/test_support.h"

#include "components/custommodalform.h"
#include "components/dialogbuttonbar.h"
#include "components/enumnames.h"
#include "core/assetloader.h"
#include "core/ui/navigator.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

namespace apptest {

class WindowTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        makeSchema();
        // A zero transition lets a route that a click pushes take its place without waiting on an
        // animation.
        Navigator::setTransitionDuration(0);
        AssetLoader::setRoot(QStringLiteral(BRIMVALE_TEST_ASSETS));
        root = new QWidget;
        root->resize(900, 700);
        auto* column = new QVBoxLayout(root);
        column->setContentsMargins(0, 0, 0, 0);
        nav = new Navigator(root);
        column->addWidget(nav);
        // Attaching the navigator to navigatorKey() lets code that opens dialogs through that key
        // reach this window.
        navigatorKey().attach(nav);
        page = new QWidget;
        page->setAutoFillBackground(true);
        nav->setHome(page);
        root->show();
        root->activateWindow();
        // Every click and key below goes to root->windowHandle(), so the window must be active
        // before any test sends input.
        ASSERT_TRUE(QTest::qWaitForWindowActive(root));
    }
    void TearDown() override
    {
        delete root;
        // Widgets released with deleteLater stay alive until DeferredDelete events are delivered.
        // Flushing them here runs those deletions before AppTest::TearDown.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppTest::TearDown();
    }

    int64_t add(const QString& title, int day, double initial = 1000)
    {
        itemModel m = itemHelper::New();
        m.Title = title;
        m.InitialDeposit = initial;
        // The day number maps to a 2024 date with 28-day months. Day 1 gives January 1, day 28
        // gives January 28 and day 29 gives February 1. The day must be at least 1.
        m.ActionDate = LocalDateTime{2024, 1 + (day - 1) / 28, 1 + (day - 1) % 28};
        return runTask(itemDB::insertAsync(m));
    }
    // Through the window, as a user's click would go.
    void clickOn(QWidget* w, QPoint at = {})
    {
        // A null point means the widget's centre. The position is mapped into root's coordinates
        // because the event goes to the top-level window, not to the widget.
        QTest::mouseClick(root->windowHandle(), Qt::LeftButton, {}, w->mapTo(root, at.isNull() ? w->rect().center() : at));
        QCoreApplication::processEvents();
    }
    void doubleClickOn(QWidget* w)
    {
        const QPoint p = w->mapTo(root, w->rect().center());
        QTest::mousePress(root->windowHandle(), Qt::LeftButton, {}, p);
        QTest::mouseRelease(root->windowHandle(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(root->windowHandle(), Qt::LeftButton, {}, p);
        QCoreApplication::processEvents();
    }
    void key(Qt::Key k)
    {
        QTest::keyClick(root->windowHandle(), k);
        QCoreApplication::processEvents();
    }
    // The modal form on top, if one is.
    CustomModalForm* form() const { return qobject_cast<CustomModalForm*>(nav->topRoute().content()); }
    static DialogCellButton* cell(QWidget* in, dialogResults result)
    {
        // The button is looked up by the object name "cell_" followed by the enum value's name.
        // The result is null when the bar has no button for that result.
        return in->findChild<DialogCellButton*>(QStringLiteral("cell_") + enumValueName(result));
    }
    bool waitFor(const std::function<bool()>& condition) { return testsupport::waitUntil(condition); }

    QWidget* root = nullptr;
    Navigator* nav = nullptr;
    QWidget* page = nullptr;
};

} // namespace apptest
