// The modal form and the about form standing on it, in popup routes over a page.
#include "components/custommodalform.h"
#include "components/dialogbuttonbar.h"
#include "components/kit.h"
#include "components/showaboutform.h"
#include "components/vqgesturedetector.h"
#include "components/vqiconbutton.h"
#include "components/vqtext.h"
#include "core/copyright.h"
#include "core/product.h"
#include "core/storage/pathutils.h"
#include "tests/components/dialog_test_support.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDir>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace varnhold;
using kittest::part;
using testsupport::runTask;

namespace varnhold {
// gtest finds this overload by argument-dependent lookup in namespace varnhold and uses it to
// print a ModalFormSizes in failure messages, as "{scale s, panel p, body b, height min..max}".
void PrintTo(const ModalFormSizes& s, std::ostream* os)
{
    *os << "{scale " << s.textScale << ", panel " << s.panelWidth << ", body " << s.bodyWidth << ", height "
        << s.bodyMinHeight << ".." << s.bodyMaxHeight << "}";
}
} // namespace varnhold

namespace {

// Each test opens its forms through open(), which keeps the latest route so the test can check
// whether it is still open and close it before opening the next.
class ModalFormTest : public kittest::NavigatorWindow {
protected:
    // A body of a given height.
    static QWidget* body(int height)
    {
        // A label with a fixed height gives the form a body of known size: 120 fits, 2000 is
        // taller than any area and must scroll, and 50 is below the body's minimum.
        auto* b = new QLabel("champs");
        b->setFixedHeight(height);
        return b;
    }
    CustomModalForm* open(QWidget* content, ModalFormActionButtons buttons, CustomModalFormProps props = {})
    {
        auto* form = new CustomModalForm(content, buttons, std::move(props));
        // The barrier is not dismissible, so a click outside this form leaves it open. The member
        // route is overwritten on each call, so a test closes the previous route before opening
        // another form.
        route = nav->pushPopup(form, {.barrierDismissible = false});
        // The measures are taken only after the first frame has been shown, so the checks on sizes
        // and heights depend on this spin.
        testsupport::spin(20); // the first frame, then the measure
        return form;
    }
    DialogCellButton* cell(QWidget* form, dialogResults result) const
    {
        // Cells are named "cell_" followed by the enum value's name; this returns null when the
        // bar has no such cell.
        return form->findChild<DialogCellButton*>(QStringLiteral("cell_") + enumValueName(result));
    }

    RouteHandle route;
};

} // namespace

// An action reports once per tap, with id -1, and never closes the form: its caller does.
TEST_F(ModalFormTest, ActionsReportAndLeaveTheFormOpen)
{
    std::vector<ModalFormReturn> results;
    CustomModalForm* form = open(body(120), ModalFormActionButtons::okcancel,
                                 {.onResult = [&](const ModalFormReturn& r) { results.push_back(r); }, .title = "Modifier"});
    QStringList labels;
    for (DialogCellButton* c : form->findChild<DialogButtonBar*>()->cells())
        labels << c->text();
    // Cancel comes before Ok in the bar's order, whatever order the enum gives them.
    EXPECT_EQ(labels, (QStringList{"Annuler", "Ok"}));
    clickOn(cell(form, dialogResults::ok));
    ASSERT_EQ(results.size(), 1u);
    // The whole result is checked through its text form: an action carries id -1, visibility true
    // and neither options nor text.
    EXPECT_EQ(results[0].toString(), "result=ModalFormActionResults.ok; visibility=true; checkOptions=[]; text=; id=-1; ");
    EXPECT_TRUE(results[0].ok());
    EXPECT_TRUE(route.isOpen());
    clickOn(cell(form, dialogResults::cancel));
    EXPECT_EQ(results.size(), 2u);
    EXPECT_FALSE(results[1].ok());
    EXPECT_TRUE(route.isOpen());

    // The form is closed before the second open() so that route refers to the new form.
    route.close();
    CustomModalForm* silent = open(body(120), ModalFormActionButtons::okcancel, {.title = "Sans suite"});
    clickOn(cell(silent, dialogResults::ok)); // no onResult: nothing happens
    EXPECT_TRUE(route.isOpen());
}

// The busy switch: while the owner handles a result, a second "Ok" and the close icon do
// nothing, so an asynchronous save runs once and the form closes once.
TEST_F(ModalFormTest, BusyFormIgnoresActionsAndTheCloseIcon)
{
    int saves = 0;
    CustomModalForm* form = nullptr;
    // form is declared before open() so the lambda can capture it by reference. The lambda only
    // runs on a click, and by then open() has returned and form is set.
    form = open(body(120), ModalFormActionButtons::okcancel, {.onResult = [&](const ModalFormReturn& r) {
                                                                  if (!r.ok())
                                                                      return;
                                                                  ++saves;
                                                                  // Setting busy inside the handler makes the very
                                                                  // next tap arrive at a busy form.
                                                                  form->setBusy(true); // a save is under way
                                                              },
                                                              .title = "Modifier"});
    DialogCellButton* ok = cell(form, dialogResults::ok);
    clickOn(ok);
    // This second tap comes while the form is busy, so saves stays at 1.
    clickOn(ok);
    EXPECT_EQ(saves, 1);
    clickOn(part(form, "closeIcon"));
    EXPECT_TRUE(route.isOpen()) << "not closed under the save";

    // Once busy is cleared the same button reports again, which shows that busy only blocks and
    // does not disable for good.
    form->setBusy(false); // the save is done
    clickOn(ok);
    EXPECT_EQ(saves, 2);
}

// The form opens on its body's first field; Tab goes round the fields, the actions and
// then the close icon, and never leaves the form.
TEST_F(ModalFormTest, OpensOnTheFirstFieldAndTabStaysInside)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* first = new QLineEdit("Épargne");
    auto* second = new QLineEdit("10000.00");
    column->addWidget(first);
    column->addWidget(second);
    CustomModalForm* form = open(content, ModalFormActionButtons::okcancel, {.title = "Modifier"});
    EXPECT_EQ(focused(), first);
    const std::vector<QWidget*> expected{second, cell(form, dialogResults::cancel), cell(form, dialogResults::ok),
                                         part(form, "closeIcon"), first};
    // The expected list ends on the first field again, so the last Tab shows that focus wraps
    // inside the form and never reaches the page beneath it.
    for (QWidget* next : expected) {
        key(Qt::Key_Tab);
        EXPECT_EQ(focused(), next) << (focused() ? focused()->objectName().toStdString() : "none");
    }
}

TEST_F(ModalFormTest, CloseIconClosesWithoutAResultAndTurnsRedUnderThePointer)
{
    int results = 0;
    CustomModalForm* form =
        open(body(120), ModalFormActionButtons::okcancel, {.onResult = [&](const ModalFormReturn&) { ++results; }, .title = "Modifier"});
    auto* icon = part<VqGestureDetector>(form, "closeIcon");
    EXPECT_EQ(form->closeIconCurrentColor(), CustomModalForm::closeIconColor);
    // The enter and leave events are sent straight to the icon rather than produced by moving the
    // mouse, so the colour change does not depend on where the real pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), icon->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(icon, &enter);
    EXPECT_EQ(form->closeIconCurrentColor(), CustomModalForm::closeIconHoverColor);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(icon, &leave);
    EXPECT_EQ(form->closeIconCurrentColor(), CustomModalForm::closeIconColor);

    // The close icon shows no text, so its accessible name is checked on its own.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(icon)->text(QAccessible::Name), "Fermer");
    clickOn(icon);
    EXPECT_FALSE(route.isOpen());
    EXPECT_EQ(results, 0);
}

// Measured once after the first frame: with both bars the body's maximum is the area less
// the bars and 20; without one of them it stays 600.
TEST_F(ModalFormTest, BodyHeightFromTheMeasuredArea)
{
    // A body of 2000 is taller than any area, so it is held at bodyMaxHeight and its scroll area
    // gets a range.
    CustomModalForm* both = open(body(2000), ModalFormActionButtons::okcancel, {.title = "Modifier"});
    const ModalFormMeasures m = both->measures();
    EXPECT_EQ(m.areaHeight, nav->height());
    EXPECT_GT(m.titleBarHeight, 0);
    EXPECT_GT(m.buttonBarHeight, 0);
    // For example, an area of 700 with a 40 px title bar and a 50 px button bar leaves 700 - 40 -
    // 50 - 20 = 590 for the body.
    EXPECT_EQ(both->sizes().bodyMaxHeight, nav->height() - m.titleBarHeight - m.buttonBarHeight - 20);
    auto* scroll = part<QScrollArea>(both, "bodyScroll");
    EXPECT_EQ(scroll->height(), int(both->sizes().bodyMaxHeight)) << "a tall body scrolls inside";
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    EXPECT_LE(both->height(), nav->height()) << "the bars stay in place";
    // The window is resized after the measure, and the area height must keep its first value.
    root->resize(800, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(both->measures().areaHeight, m.areaHeight) << "later resizes are ignored";
    route.close();

    // Without a title the title bar is hidden, and the maximum falls back to 600.
    CustomModalForm* untitled = open(body(50), ModalFormActionButtons::okcancel);
    EXPECT_FALSE(part(untitled, "titleBar")->isVisibleTo(untitled));
    EXPECT_EQ(untitled->sizes().bodyMaxHeight, 600);
    // The body is 50 high, yet its scroll area is 100 because the minimum height wins.
    EXPECT_EQ(part(untitled, "bodyScroll")->height(), 100) << "at least the minimum";
    route.close();

    CustomModalForm* bare = open(body(50), ModalFormActionButtons::none, {.title = "Titre"});
    EXPECT_FALSE(bare->findChild<DialogButtonBar*>());
    EXPECT_EQ(bare->sizes().bodyMaxHeight, 600);
}

TEST_F(ModalFormTest, WidthsFollowTheTextScale)
{
    const struct {
        double scale;
        int panel;
        int body;
    } cases[] = {{1, 400, 370}, {2, 520, 400}};
    for (const auto& c : cases) {
        TextScale::setPlatform(c.scale);
        QWidget* content = body(120);
        CustomModalForm* form = open(content, ModalFormActionButtons::okcancel, {.title = "Modifier"});
        EXPECT_EQ(form->width(), c.panel) << "scale " << c.scale;
        EXPECT_EQ(content->width(), c.body) << "scale " << c.scale;
        // Each case closes its form, so the next open() starts over a page alone.
        route.close();
    }
}

namespace {

class AboutFormTest : public kittest::NavigatorWindow {
protected:
    void SetUp() override
    {
        kittest::NavigatorWindow::SetUp();
        // The menu name is cleared so the about form has to fall back to the product's name. The
        // version shown is derived from packageVersion through getPackageVersion.
        product::name = "Intérêts composés";
        product::mainmenuname.clear();
        product::packageVersion = "1.2.7";
        product::version = product::getPackageVersion();
    }
    // This is null when the top route's content is not a CustomModalForm.
    CustomModalForm* form() const { return qobject_cast<CustomModalForm*>(nav->topRoute().content()); }
    QString shown(const char* name) const { return part<VqText>(form(), name)->text(); }
};

} // namespace

TEST_F(AboutFormTest, OneBoxAtATimeAndItOpensAgainAfterClosing)
{
    auto first = ShowAboutForm(nav);
    EXPECT_TRUE(AboutFormVisible);
    // A second call while the box is shown pushes nothing and completes at once, so only the page
    // and one form are routes.
    auto second = ShowAboutForm(nav);
    EXPECT_TRUE(second.isReady()) << "completes at once";
    EXPECT_EQ(nav->routes().size(), 2);

    clickOn(part(form(), "ok"));
    // The first task finishes only after its form is closed, and runTask waits for that.
    runTask(std::move(first));
    EXPECT_FALSE(AboutFormVisible);
    EXPECT_EQ(nav->routes().size(), 1);

    auto third = ShowAboutForm(nav);
    EXPECT_EQ(nav->routes().size(), 2);
    // The about form closes when the click lands outside it, unlike the forms open() pushes.
    clickAt({5, 5}); // outside closes it like "OK"
    runTask(std::move(third));
    EXPECT_FALSE(AboutFormVisible);
}

// A failure to open leaves the flag clear: the box can open afterwards.
TEST_F(AboutFormTest, OpensAgainAfterAFailure)
{
    // With no navigator attached and a null one given, opening throws, and the visible flag must
    // not stay set.
    navigatorKey().attach(nullptr);
    EXPECT_THROW(runTask(ShowAboutForm(nullptr)), std::runtime_error);
    EXPECT_FALSE(AboutFormVisible);
    auto again = ShowAboutForm(nav);
    EXPECT_EQ(nav->routes().size(), 2);
    key(Qt::Key_Escape);
    runTask(std::move(again));
    EXPECT_FALSE(AboutFormVisible);
}

TEST_F(AboutFormTest, TextsAndFolders)
{
    // The data path is rooted in a temporary folder so the test never touches real data.
    pathUtils::setRootOverride(testsupport::makeTempDir(QStringLiteral("about")));
    runTask(pathUtils::initDataPath());
    // Started from another folder than the program's: the folder it was started from.
    const QString started = QDir::currentPath();
    const QString elsewhere = testsupport::makeTempDir(QStringLiteral("about-cwd"));
    // The working directory is changed only around the call, because the install location is read
    // when the form opens. The expected path is that folder's canonical form.
    ASSERT_TRUE(QDir::setCurrent(elsewhere));
    auto about = ShowAboutForm(nav);
    QDir::setCurrent(started);
    EXPECT_EQ(shown("menuName"), "Intérêts composés") << "the product's name when the menu name is empty";
    EXPECT_EQ(shown("notice"), copyright::noticeWithCurrentYear());
    EXPECT_FALSE(shown("notice").endsWith('.'));
    EXPECT_EQ(shown("version"), "version 1.20");
    EXPECT_EQ(shown("installLocation"), "Install Location: " + QDir::toNativeSeparators(QDir(elsewhere).canonicalPath()));
    EXPECT_EQ(shown("dataLocation"), "Datas Location: " + pathUtils::dataPath());
    EXPECT_TRUE(shown("dataLocation").contains(QDir::toNativeSeparators(pathUtils::_dataPath)));
    EXPECT_TRUE(shown("dataLocation").endsWith(QDir::separator() + QString("appdatas"))) << "this platform's separators";
    EXPECT_FALSE(form()->findChild<DialogButtonBar*>());
    auto* picture = part<QLabel>(form(), "picture");
    ASSERT_TRUE(picture);
    EXPECT_FALSE(picture->pixmap().isNull()) << "the picture is in the bundle";
    // The picture has a fixed width of 80, with a pixmap loaded from the bundle.
    EXPECT_EQ(picture->width(), 80);
    EXPECT_FALSE(part(form(), "titleBar")->isVisibleTo(form()));
    EXPECT_EQ(form()->sizes().bodyMaxHeight, 600);
    EXPECT_EQ(form()->width(), 400);
    // Escape closes the form, and runTask then lets the task complete before the test ends.
    key(Qt::Key_Escape);
    runTask(std::move(about));
}
