// Grabs the phone calculator, list and edit pages at 360 x 640 to PNG files under
// <build>/gallery, to be looked at.
#include "application/phone/calcpage.h"
#include "application/phone/editpage.h"
#include "application/phone/listpage.h"
#include "calculator/charts/chartanimation.h"
#include "core/culture.h"
#include "tests/application/phone_pages_fixture.h"

#include <QDir>

namespace apptest {
namespace {

class PhoneScreens : public PhonePagesTest {
protected:
    // The translation tables pick their language when they load, so French is set first.
    void SetUp() override
    {
        Culture::setLocaleNameProvider([] { return QStringLiteral("fr_FR"); });
        PhonePagesTest::SetUp();
    }
    void grab(const char* name)
    {
        testsupport::spin(1500); // the section and the charts have finished moving
        const QImage image = window->grab().toImage();
        EXPECT_EQ(image.size(), QSize(360, 640) * image.devicePixelRatio()) << name;
        QDir().mkpath(QStringLiteral(BRIMVALE_GALLERY_DIR));
        const QString path = QStringLiteral(BRIMVALE_GALLERY_DIR "/phone_") + QLatin1String(name) + QStringLiteral(".png");
        EXPECT_TRUE(image.save(path)) << path.toStdString();
    }
};

TEST_F(PhoneScreens, CalculatorListAndEditPages)
{
    ChartAnimation::setDurationForTests(0);
    const int64_t first = addItem(QStringLiteral("Épargne enfants"), day(3), 5000, 1200, 18, 4.5);
    addItem(QStringLiteral("Maison"), day(12), 20000, 6000, 25, 3.2);
    addItem(QStringLiteral("Retraite"), day(20), 15000, 2400, 30, 6);
    addItem(QStringLiteral("Voyage"), day(7), 1000, 600, 1, 2);

    auto* calc = home(new calcpage());
    ASSERT_TRUE(waitFor([calc] { return calc->restored(); }));
    calc->_load(first);
    ASSERT_TRUE(waitFor([calc, first] { return calc->id() == first; }));
    grab("calculator");

    auto* list = new listpage();
    Pages::push(calc, list);
    ASSERT_TRUE(waitFor([list] { return list->loadsDone() == 1; }));
    grab("list");

    auto* edit = new editpage(first, calc->values());
    Pages::push(list, edit);
    ASSERT_TRUE(waitFor([edit] { return edit->loaded(); }));
    grab("edit");
}

} // namespace
} // namespace apptest
