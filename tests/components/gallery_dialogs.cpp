// Grabs each dialog, form and menu open over a page, in the desktop and phone forms, to
// PNG files: components_gallery_dialogs [output folder].
#include "components/custommodalform.h"
#include "components/dialogs.h"
#include "components/kit.h"
#include "components/kitglyphs.h"
#include "components/showaboutform.h"
#include "components/vqtext.h"
#include "components/vqwidgetmenu.h"
#include "core/assetloader.h"
#include "core/device.h"
#include "core/product.h"
#include "core/ui/navigator.h"
#include "core/storage/pathutils.h"

#include <QApplication>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cstdio>
#include <functional>

using namespace varnhold;

namespace {

// Folder every PNG is written into, set once in main before the first shot and read by save.
QString outDir;
// Counts PNGs that could not be written; a failed save does not stop the run, and main turns any
// nonzero count into exit code 1.
int failures = 0;

// A calculator-like page: a title and a few palette-coloured fields.
QWidget* makePage()
{
    auto* page = new QWidget;
    // Without auto-fill the Window colour set on the palette below would not be painted behind the
    // fields.
    page->setAutoFillBackground(true);
    QPalette pal = page->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(0xFFE8F0FE));
    page->setPalette(pal);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(20, 20, 20, 20);
    column->addWidget(new VqText("Intérêts composés", {.textColor = 0xFF1976D2, .textFontSize = 22, .textFontWeight = 500}));
    auto* form = new QFormLayout;
    form->addRow("Dépôt initial", new QLineEdit("10000.00"));
    form->addRow("Dépôt annuel", new QLineEdit("1200.00"));
    form->addRow("Années", new QLineEdit("20"));
    form->addRow("Taux", new QLineEdit("3.50"));
    column->addLayout(form);
    column->addStretch();
    return page;
}

// The navigator is created with root as its Qt parent, so deleting root also deletes the navigator
// and whatever it holds.
struct Window {
    QWidget* root = nullptr;
    Navigator* nav = nullptr;
};

// Builds the window in the order a shot needs: the navigator is attached to navigatorKey() and
// given the page before the window is shown, and events are processed so the page has its size
// before open() runs.
Window makeWindow(QSize size)
{
    Window w;
    w.root = new QWidget;
    w.root->resize(size);
    auto* column = new QVBoxLayout(w.root);
    column->setContentsMargins(0, 0, 0, 0);
    w.nav = new Navigator(w.root);
    column->addWidget(w.nav);
    navigatorKey().attach(w.nav);
    w.nav->setHome(makePage());
    w.root->show();
    // menuRow reads page->width() and mapToGlobal() right after this returns, so the layout must
    // already have run.
    QApplication::processEvents();
    return w;
}

void save(QWidget* root, const QString& name)
{
    // Several rounds give routes pushed from a just-started task time to be laid out and painted
    // before the grab.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const QString path = QDir(outDir).filePath(name + QStringLiteral(".png"));
    // grab() renders root with all its child widgets, so popups the navigator shows inside it are
    // captured too.
    if (!root->grab().save(path)) {
        std::fprintf(stderr, "gallery: cannot write %s\n", qPrintable(path));
        ++failures;
    }
}

// Opens something over the page in both forms, grabs it, and closes what is on top.
void shoot(const QString& name, const std::function<void(Navigator*)>& open, bool phoneToo = true)
{
    const struct {
        Device::Kind kind;
        QSize size;
        const char* suffix;
    } forms[] = {{Device::Kind::real, {900, 600}, "desktop"}, {Device::Kind::android, {360, 640}, "phone"}};
    for (const auto& f : forms) {
        // With phoneToo false only the desktop form is shot.
        if (f.kind != Device::Kind::real && !phoneToo)
            continue;
        // Set before makeWindow so the window, the page and the opened route are all built under
        // that device kind.
        Device::setOverride(f.kind);
        Window w = makeWindow(f.size);
        open(w.nav);
        save(w.root, name + u'_' + QString::fromLatin1(f.suffix));
        delete w.root;
        // Runs the deletions queued with deleteLater now, before the next form or shot builds a
        // new window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Clears the override only after both forms, so later shots start with no device forced.
    Device::setOverride(std::nullopt);
}

// A task nobody awaits: the route stays open for the grab.
template <typename T>
void start(QCoro::Task<T>&& task)
{
    [](QCoro::Task<T> t) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (...) {
        }
    }(std::move(task));
}

std::vector<vqMenuItem> menuItems()
{
    // Three entries with the keys calc, edit and delete.
    return {{.key = QStringLiteral("calc"), .text = QStringLiteral("Calculer"), .icon = IconFonts::solid(0xF1EC)},
            {.key = QStringLiteral("edit"), .text = QStringLiteral("Modifier"), .icon = IconFonts::solid(0xF044)},
            {.key = QStringLiteral("delete"), .text = QStringLiteral("Supprimer"), .icon = IconFonts::solid(0xF2ED)}};
}

// A stored calculation's row on the page: the row itself in right-click mode, or its
// more-options button at the top right.
VqWidgetMenu* menuRow(Navigator* nav, bool rightClick)
{
    // The row is a plain child of the top route's content, not added to its layout, so setGeometry
    // places it over the form fields at y = 70; its width leaves 20 pixels each side, e.g. 320 on
    // a 360-wide page.
    QWidget* page = nav->topRoute().content();
    auto* row = new QWidget(page);
    row->setAutoFillBackground(true);
    QPalette pal = row->palette();
    pal.setColor(QPalette::Window, Qt::white);
    row->setPalette(pal);
    row->setGeometry(20, 70, page->width() - 40, 60);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    VqWidgetMenu* menu = nullptr;
    // Right-click mode makes the whole label the menu's child and opens below right; otherwise the
    // menu is a button kept at the row's top right and opens below left.
    if (rightClick) {
        auto* title = new QLabel(QStringLiteral("   Épargne retraite — 20 ans à 3.50 %"));
        menu = new VqWidgetMenu(menuItems(), vqMenuPosition::belowright, {},
                                {.child = OwnedWidget(title), .onTapChild = [] {}, .rightclickbehavior = true});
        line->addWidget(menu);
    } else {
        line->addWidget(new QLabel(QStringLiteral("   Épargne retraite")), 1);
        menu = new VqWidgetMenu(menuItems(), vqMenuPosition::belowleft, {});
        line->addWidget(menu, 0, Qt::AlignTop);
    }
    // A widget added to a parent that is already shown stays hidden until shown explicitly.
    row->show();
    QApplication::processEvents();
    return menu;
}

QWidget* editBody()
{
    auto* body = new QWidget;
    auto* form = new QFormLayout(body);
    form->addRow("Titre", new QLineEdit("Épargne retraite"));
    form->addRow("Dépôt initial", new QLineEdit("10000.00"));
    form->addRow("Taux", new QLineEdit("3.50"));
    return body;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // A first argument replaces the built-in gallery folder; mkpath creates it if it is missing.
    outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(BRIMVALE_GALLERY_DIR);
    QDir().mkpath(outDir);
    initKit(QStringLiteral(BRIMVALE_DATA_DIR));
    AssetLoader::setRoot(QStringLiteral(BRIMVALE_DATA_DIR "/app_assets"));
    // With no transition time a pushed route is already in its final place when save grabs it.
    Navigator::setTransitionDuration(0);
    // Product fields and the data path are set before the first shot, so every capture reads the
    // same values.
    product::name = QStringLiteral("Intérêts composés");
    product::trademark = QStringLiteral("Velqor\u00AE");
    product::packageVersion = QStringLiteral("1.2.7");
    product::version = product::getPackageVersion();
    product::url = QStringLiteral("https://www.example.org");
    pathUtils::_dataPath = QDir::toNativeSeparators(QDir::homePath() + QStringLiteral("/.local/share/Velqor/brimvale"));

    shoot(QStringLiteral("dialog_confirm"), [](Navigator* nav) {
        start(Dialogs::showConfirm(nav, QStringLiteral("Voulez-vous supprimer ce calcul ?"), QStringLiteral("Suppression")));
    });
    shoot(QStringLiteral("dialog_information"), [](Navigator* nav) {
        start(Dialogs::showInformation(nav, dialogInformations::serviceunavailable));
    });
    shoot(QStringLiteral("dialog_titled_panel"), [](Navigator* nav) {
        // Pushed straight onto the navigator with the dialog route options instead of through
        // start(), since nothing here is awaited.
        nav->pushPopup(new CustomDialogButtons(dialogButtons::yesnocancel, {},
                                               {.dialogTitle = QStringLiteral("Enregistrer"),
                                                .messageIcon = glyphs::information(),
                                                .messageIconColor = 0xFF448AFF,
                                                .messageText = QStringLiteral("Enregistrer les modifications avant de quitter ?")}),
                       Dialogs::routeOptions());
    });
    shoot(QStringLiteral("dialog_about"), [](Navigator* nav) { start(Dialogs::showAbout(nav)); });
    shoot(
        QStringLiteral("form_edit"),
        [](Navigator* nav) {
            auto* form = new CustomModalForm(editBody(), ModalFormActionButtons::okcancel,
                                             {.onResult = [](const ModalFormReturn&) {}, .title = QStringLiteral("Modifier")});
            // The form and the about form are shot in the desktop form only, through phoneToo =
            // false.
            nav->pushPopup(form, {.barrierDismissible = false});
        },
        false);
    shoot(QStringLiteral("form_about"), [](Navigator* nav) { start(ShowAboutForm(nav)); }, false);
    // The saved list's two uses: the more-options button at a row's top right (below left of
    // it), and the whole row in right-click mode (below right of the pointer, and pushed in
    // from the window's corner).
    shoot(QStringLiteral("menu_anchored"), [](Navigator* nav) {
        VqWidgetMenu* menu = menuRow(nav, false);
        start(menu->showMenu());
    });
    shoot(
        QStringLiteral("menu_keyboard"),
        [](Navigator* nav) {
            VqWidgetMenu* menu = menuRow(nav, false);
            // The menu's child named tapArea takes focus with the tab reason before the menu
            // opens, so the grab shows it as reached by keyboard.
            menu->findChild<QWidget*>(QStringLiteral("tapArea"))->setFocus(Qt::TabFocusReason);
            start(menu->showMenu());
        },
        false);
    shoot(QStringLiteral("menu_right_click"), [](Navigator* nav) {
        VqWidgetMenu* menu = menuRow(nav, true);
        // The pointer sits a third of the way across the row and 30 pixels down, the middle of its
        // 60-pixel height, given in global coordinates.
        start(menu->showMenu(QPointF(menu->mapToGlobal(QPoint(menu->width() / 3, 30)))));
    });
    shoot(QStringLiteral("menu_right_click_corner"), [](Navigator* nav) {
        VqWidgetMenu* menu = menuRow(nav, true);
        // The pointer is 20 pixels in from the navigator's bottom-right corner, e.g. (880, 580) on
        // desktop and (340, 620) on phone.
        start(menu->showMenu(QPointF(nav->mapToGlobal(QPoint(nav->width() - 20, nav->height() - 20)))));
    });

    // Any unwritten PNG makes the run fail without printing the success line.
    if (failures)
        return 1;
    std::printf("gallery: dialogs written to %s\n", qPrintable(outDir));
    return 0;
}
