#pragma once
// The phone layout on a temporary database: the device override, the translation tables
// and the kit's fonts of the build, and a 360 x 640 window whose navigator the pages open
// one another in.
#include "application/pagestate.h"
#include "components/dialogbuttonbar.h"
#include "components/dialogs.h"
#include "components/kit.h"
#include "components/velqpopupmenubutton.h"
#include "components/vqsnackbar.h"
#include "core/assetloader.h"
#include "core/device.h"
#include "core/translations.h"
#include "core/ui/navigator.h"
#include "tests/application/app_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

namespace apptest {

class PhonePagesTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        makeSchema();
        Device::setOverride(Device::Kind::android);
        Navigator::setTransitionDuration(0);
        static const bool kit = initKit(QFileInfo(QStringLiteral(BRIMVALE_TEST_ASSETS)).path());
        (void)kit;
        AssetLoader::setRoot(QStringLiteral(BRIMVALE_TEST_ASSETS));
        runTask(lingua().init({QStringLiteral("fr"), QStringLiteral("en")}));
        window = new QWidget;
        window->resize(360, 640);
        auto* column = new QVBoxLayout(window);
        column->setContentsMargins(0, 0, 0, 0);
        nav = new Navigator(window);
        column->addWidget(nav);
        navigatorKey().attach(nav);
    }
    void TearDown() override
    {
        delete window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Loads and saves the pages started go on without them: they finish before the
        // database closes, not in the next test.
        testsupport::spin(300);
        AppTest::TearDown();
    }

    // Shows the window with the page as the navigator's home.
    template <typename Page>
    Page* home(Page* page)
    {
        nav->setHome(page);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        return page;
    }

    // Waits until the condition holds (a failure when it does not).
    bool waitFor(const std::function<bool()>& condition)
    {
        if (testsupport::waitUntil(condition))
            return true;
        ADD_FAILURE() << "condition not met in time";
        return false;
    }
    // Lets queued answers of the database arrive.
    void settle() { testsupport::spin(100); }

    template <typename Page = QWidget>
    Page* top() const
    {
        return qobject_cast<Page*>(nav->topRoute().content());
    }

    void clickOn(QWidget* widget)
    {
        ASSERT_TRUE(widget);
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, widget->rect().center()));
        QCoreApplication::processEvents();
    }

    // Answers the confirmation on top: a cell of its panel, or a tap on its barrier.
    enum class Answer { confirm, cancel, barrier, yes };
    void answerConfirmation(Answer answer)
    {
        ASSERT_TRUE(waitFor([&] { return nav->topRoute().kind() == RouteKind::popup; }));
        QWidget* panel = nav->topRoute().content();
        if (answer == Answer::barrier) {
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
        } else {
            const char* cell = answer == Answer::confirm ? "confirm" : answer == Answer::yes ? "yes" : "cancel";
            const QString name = QStringLiteral("cell_") + QLatin1String(cell);
            clickOn(panel->findChild<DialogCellButton*>(name));
        }
        waitFor([&] { return nav->topRoute().kind() == RouteKind::page; });
    }

    // Opens the button's menu and picks the entry with that key.
    void choose(velqPopupMenuButton* button, const QString& key)
    {
        ASSERT_TRUE(button);
        // Rows made by a reload are laid out by the event loop.
        ASSERT_TRUE(waitFor([button] { return !button->visibleRegion().isEmpty(); }));
        clickOn(button);
        auto* menu = button->findChild<QMenu*>();
        ASSERT_TRUE(menu);
        QAction* picked = nullptr;
        for (QAction* a : menu->actions())
            if (a->data().toString() == key)
                picked = a;
        ASSERT_TRUE(picked) << key.toStdString();
        menu->close();
        picked->trigger();
        QCoreApplication::processEvents();
    }

    VqSnackBar* snackBar(QWidget* page) const { return SnackBarHost::of(page)->current(); }

    // A saved calculation, its Id.
    int64_t addItem(const QString& title, const LocalDateTime& actionDate, double initial = 1000, double regular = 100,
                    double duration = 10, double rate = 5)
    {
        itemModel m = itemModel::New();
        m.Title = title;
        m.ActionDate = actionDate;
        m.InitialDeposit = initial;
        m.RegularDeposit = regular;
        m.Duration = duration;
        m.InterestRate = rate;
        return runTask(itemDB::insertAsync(m));
    }
    static LocalDateTime day(int d) { return LocalDateTime{.year = 2024, .month = 3, .day = d, .hour = 10}; }

    CalcPageValues storedCalcState()
    {
        calcpagePersistentData record;
        runTask(record.load());
        return {record.id(), record.expanded(), record.initialdeposit(), record.regulardeposit(), record.duration(),
                record.interestrate()};
    }

    QString text(const char* key) { return lingua().text(QString::fromLatin1(key)); }

    CoutCapture quiet; // the page-state lines
    QWidget* window = nullptr;
    Navigator* nav = nullptr;
};

} // namespace apptest
