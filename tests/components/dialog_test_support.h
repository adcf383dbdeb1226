#pragma once
// A window with a navigator over a white home page, for the dialogs, the modal form and
// the anchored menu: each opens as a popup route of it.
#include "core/assetloader.h"
#include "core/ui/navigator.h"
#include "tests/components/kit_test_support.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QPalette>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace kittest {

class NavigatorWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        varnhold::Navigator::setTransitionDuration(0);
        // The bundle the build made: the shared translation table is read from it.
        varnhold::AssetLoader::setRoot(QStringLiteral(BRIMVALE_TEST_DATA_DIR "/app_assets"));
        root = new QWidget;
        root->resize(800, 600);
        auto* column = new QVBoxLayout(root);
        column->setContentsMargins(0, 0, 0, 0);
        nav = new varnhold::Navigator(root);
        column->addWidget(nav);
        varnhold::navigatorKey().attach(nav);
        page = new QWidget;
        page->setAutoFillBackground(true);
        QPalette pal = page->palette();
        pal.setColor(QPalette::Window, Qt::white);
        page->setPalette(pal);
        nav->setHome(page);
        root->show();
        root->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(root));
    }
    void TearDown() override
    {
        delete root;
        flushDeletes();
    }

    // A left click at a point of the navigator, through the window as a user's would go.
    void clickAt(QPoint inNavigator)
    {
        QTest::mouseClick(root->windowHandle(), Qt::LeftButton, {}, nav->mapTo(root, inNavigator));
        QCoreApplication::processEvents();
    }
    // A left click in the middle of a widget, through the window.
    void clickOn(QWidget* widget)
    {
        QTest::mouseClick(root->windowHandle(), Qt::LeftButton, {}, widget->mapTo(root, widget->rect().center()));
        QCoreApplication::processEvents();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(root->windowHandle(), k, modifiers);
        QCoreApplication::processEvents();
    }
    QWidget* focused() const { return QApplication::focusWidget(); }
    bool inTop(const QWidget* w) const
    {
        const QWidget* top = nav->topRoute().widget();
        return w && top && (w == top || top->isAncestorOf(w));
    }

    QWidget* root = nullptr;
    varnhold::Navigator* nav = nullptr;
    QWidget* page = nullptr;
};

} // namespace kittest
