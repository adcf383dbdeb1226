// The containers and the window chrome of the kit, in their desktop and phone forms:
// each sheet is a row of screens, one per form, grabbed to a PNG.
#include "components/animationcontroller.h"
#include "components/appbuilder.h"
#include "components/busyindicator.h"
#include "components/desktopstatebar.h"
#include "components/velqanimatedrotation.h"
#include "components/velqpopupmenubutton.h"
#include "components/theme.h"
#include "components/vqappbar.h"
#include "components/vqbuttonbar.h"
#include "components/vqcardcontainer.h"
#include "components/vqexpandedsection.h"
#include "components/vqflex.h"
#include "components/vqgesturedetector.h"
#include "components/vqicons.h"
#include "components/vqsnackbar.h"
#include "components/vqtext.h"
#include "components/vqwidgetmenu.h"
#include "components/imagebutton.h"
#include "components/iconfont.h"
#include "core/device.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdio>
#include <functional>

using namespace varnhold;

namespace {

// The two screens each sheet draws, desktop on the left and phone on the right; only `phone` sets
// a device override, and `desktop` clears it.
enum class Form { desktop, phone };

// Sets `Device`'s override for as long as it lives: android for `Form::phone`, none for
// `Form::desktop`. The destructor always clears the override to `std::nullopt` rather than
// restoring an earlier value. Copying is deleted so that one override is never cleared twice. In
// `Sheets::save` each form's scope ends at the end of its loop pass, before the root is shown and
// grabbed. In `nestedFocusShots` it spans the whole pass, grab included.
struct FormScope {
    explicit FormScope(Form form) { Device::setOverride(form == Form::phone ? std::optional(Device::Kind::android) : std::nullopt); }
    ~FormScope() { Device::setOverride(std::nullopt); }
    FormScope(const FormScope&) = delete;
    FormScope& operator=(const FormScope&) = delete;
};

// Returns a new parentless widget that paints its own background. `fromRgba` keeps the alpha byte,
// so the 0xFF… colours used here are opaque. The caller owns the widget until a layout or parent
// takes it.
QWidget* plain(QRgb background)
{
    auto* w = new QWidget;
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(background));
    w->setPalette(pal);
    return w;
}

// Plain text, so a caption holding `&`, `<b>` or quotes shows those characters literally. Word
// wrap keeps long captions inside a `Screen`'s fixed width instead of widening it.
QLabel* caption(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont f = label->font();
    f.setPixelSize(10);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: #888"));
    return label;
}

// One solid icon-font glyph in the given colour and size, in a new parentless `vqIcons` owned by
// the caller.
vqIcons* glyph(char32_t code, QRgb color, double size)
{
    return new vqIcons({vqIconObject{IconFonts::solid(code), color}}, size);
}

// A screen of the given width: a column of captioned parts.
class Screen {
public:
    // The screen's root is a white widget fixed to `width`, with a 12 px margin and 6 px between
    // rows. Its first row is the form's header caption, so every part that `add` appends sits
    // below it.
    Screen(Form form, int width)
        : form(form)
        , widget(plain(0xFFFFFFFF))
    {
        widget->setFixedWidth(width);
        column = new QVBoxLayout(widget);
        column->setContentsMargins(12, 12, 12, 12);
        column->setSpacing(6);
        column->addWidget(caption(form == Form::phone ? QStringLiteral("PHONE (BRIMVALE_DEVICE=android)")
                                                      : QStringLiteral("DESKTOP")));
    }
    // Appends a caption and then the part, with stretch 0. The default empty alignment lets the
    // part take the column's full width. The layout takes ownership of both widgets.
    void add(const QString& text, QWidget* part, Qt::Alignment align = {})
    {
        column->addWidget(caption(text));
        column->addWidget(part, 0, align);
    }
    // Read by the `fill` callbacks to choose captions, sizes and layouts per form.
    Form form;
    // Parentless until `Sheets::save` adds it to its row; the `Screen` object itself dies at the
    // end of that loop pass while this widget lives on in the root.
    QWidget* widget;
    // Kept so that `save` can add the closing stretch after `fill` has run.
    QVBoxLayout* column;
};

// Builds one screen per form with `fill`, puts them side by side, runs `prepare` once they
// are shown, and grabs them.
class Sheets {
public:
    // Holds a reference to the caller's failure counter, so that `int` must outlive this object;
    // each failed write adds one to it.
    Sheets(QString outDir, int& failures)
        : m_outDir(std::move(outDir))
        , m_failures(failures)
    {
    }

    // Builds both screens from the same `fill`, desktop then phone, each under its own
    // `FormScope`. It shows the row, lets events settle, clears the focus, runs `prepare`, then
    // writes `<outDir>/<name>.png`. `prepare` runs only after the widgets are shown, so it can
    // seek animations that showing starts. The phone screen is 360 wide and the desktop one 640
    // unless the caller passes other widths.
    void save(const QString& name, const std::function<void(Screen&)>& fill, int phoneWidth = 360,
              int desktopWidth = 640, const std::function<void(QWidget* root)>& prepare = {})
    {
        // The grey root shows through the 8 px gaps around and between the two screens.
        QWidget* root = plain(0xFFDDDDDD);
        auto* row = new QHBoxLayout(root);
        row->setContentsMargins(8, 8, 8, 8);
        row->setSpacing(8);
        for (Form form : {Form::desktop, Form::phone}) {
            FormScope scope(form);
            Screen screen(form, form == Form::phone ? phoneWidth : desktopWidth);
            fill(screen);
            // The closing stretch pushes the captioned parts to the top instead of spreading them
            // over the column's height.
            screen.column->addStretch();
            row->addWidget(screen.widget, 0, Qt::AlignTop);
        }
        // The first resize uses the hint from before the widgets are shown. After several passes
        // of the event loop, posted layout and show events have been handled, so the second resize
        // picks up any size that changed once shown.
        root->resize(root->sizeHint());
        root->show();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        root->resize(root->sizeHint());
        // Whatever took the focus while showing loses it, so no focus frame appears in the grab
        // unless `prepare` sets one.
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        if (prepare)
            prepare(root);
        // One more pass, so that what `prepare` changed is painted before the grab.
        QApplication::processEvents();
        const QString path = QDir(m_outDir).filePath(name + QStringLiteral(".png"));
        // A grab that cannot be written is reported on stderr and counted; the sheet's widgets are
        // deleted either way.
        if (!root->grab().save(path)) {
            std::fprintf(stderr, "gallery: cannot write %s\n", qPrintable(path));
            ++m_failures;
        }
        // Deleting the root also deletes both screens and every part `fill` added to them.
        delete root;
    }

private:
    QString m_outDir;
    int& m_failures;
};

// A stand-in for a page: a few lines of content on light grey.
QWidget* pageContent(int height)
{
    // The page's fixed `height` sets how much room an overlay gets. The four lines are drawn at 14
    // px, and the stretch keeps them at the top.
    QWidget* page = plain(0xFFF0F0F0);
    page->setFixedHeight(height);
    auto* column = new QVBoxLayout(page);
    for (const char* line : {"Versement initial 3000.00", "Versement annuel 1500.00", "Durée 12 ans", "Taux 2.5 %"})
        column->addWidget(new VqText(QString::fromUtf8(line), {.textFontSize = 14}));
    column->addStretch();
    return page;
}

// Two sheets: the busy indicator over a page, shown and hidden, and one snack bar per style, each
// frozen fully on screen.
void busyAndSnackBars(Sheets& sheets)
{
    sheets.save(QStringLiteral("busy"), [](Screen& s) {
        auto* stack = new QWidget;
        // Page and indicator share cell (0, 0) of a grid, so the indicator is laid over the page
        // rather than beside it.
        auto* grid = new QGridLayout(stack);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->addWidget(pageContent(180), 0, 0);
        grid->addWidget(busyIndicator(true), 0, 0);
        // The caption follows the form, since the two forms describe a different barrier and
        // stroke.
        s.add(s.form == Form::phone ? QStringLiteral("busyIndicator(true): grey barrier at 0.1, stroke 4 in the theme's blue")
                                    : QStringLiteral("busyIndicator(true): no barrier, stroke 3 in 0x1E000000"),
              stack);
        auto* hidden = new QWidget;
        auto* hiddenGrid = new QGridLayout(hidden);
        hiddenGrid->setContentsMargins(0, 0, 0, 0);
        hiddenGrid->addWidget(pageContent(130), 0, 0);
        // The `false` case is put over the page in the same way, so the grab shows whether it
        // draws anything.
        hiddenGrid->addWidget(busyIndicator(false), 0, 0);
        s.add(QStringLiteral("busyIndicator(false): nothing over the page"), hidden);
    }, 360, 640, [](QWidget* root) {
        // The spinners shown, a third of the way through a turn.
        for (auto* spin : root->findChildren<AnimationController*>(QStringLiteral("spinController")))
            if (spin->state() == QAbstractAnimation::Running) {
                // Only spinners found by the object name `spinController` that are running are
                // seeked to a third of `CircularProgressIndicator::periodMs` and paused. That
                // freezes the same frame on every run. A stopped controller, such as one from
                // `busyIndicator(false)`, is left untouched.
                spin->setCurrentTime(CircularProgressIndicator::periodMs / 3);
                spin->pause();
            }
    });

    // Each style on a page of its own, the bar fully in and kept there for the grab.
    SnackBarHost::setDurationScale(1000);
    // The static `setDurationScale(1000)` set just above is class-wide and stays in force through
    // this whole save, grab included, so no bar times out before it is captured.
    sheets.save(QStringLiteral("snackbar"), [](Screen& s) {
        // Covers each style once, plus an empty text and a text with markup and `&` characters.
        const std::pair<VqSnackBarStyles, const char*> bars[] = {
            {VqSnackBarStyles::information, "Le calcul a été enregistré"},
            {VqSnackBarStyles::information, ""},
            {VqSnackBarStyles::deletion, "Le calcul a été supprimé"},
            {VqSnackBarStyles::formvalidationerror, "(text not shown)"},
            {VqSnackBarStyles::warning, "Attention : <b>x</b> & y"},
            {VqSnackBarStyles::error1, "Erreur"},
            {VqSnackBarStyles::none, "Style none"},
        };
        // Each bar gets a page and a host of its own, so no bar waits behind another in one host's
        // queue.
        for (const auto& [style, text] : bars) {
            // Pages are 150 high on the phone and 110 on the desktop.
            QWidget* page = pageContent(s.form == Form::phone ? 150 : 110);
            auto* host = SnackBarHost::of(page);
            host->showSnackBar(std::make_unique<VqSnackBar>(style, VqSnackBar::Props{.text = QString::fromUtf8(text)}));
            // Jumping the entry animation to `SnackBarHost::entryMs` shows the bar fully in. This
            // relies on the host having a child named `entryController` once `showSnackBar`
            // returns, since the pointer is not checked.
            host->findChild<AnimationController*>(QStringLiteral("entryController"))->setCurrentTime(SnackBarHost::entryMs);
            // `*text` is the string's first character, so only the `""` entry gets " with no text"
            // after the style's name.
            s.add(toString(style) + (*text ? QString() : QStringLiteral(" with no text")), page);
        }
    });
    // Puts the class-wide scale back to 1 before the next sheets are built.
    SnackBarHost::setDurationScale(1);
}

// One sheet: the app builder with the desktop state bar, the state bar with no text, and the
// button bar full and empty.
void statusBarAndButtonBar(Sheets& sheets)
{
    sheets.save(QStringLiteral("statusbar"), [](Screen& s) {
        auto* frame = new QWidget;
        auto* column = new QVBoxLayout(frame);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        QWidget* shown = pageContent(90);
        // The builder ignores its argument and returns the page built just above. With stretch 1
        // it takes any spare height in the frame ahead of the state bar.
        column->addWidget(new AppBuilder([shown](QWidget*) { return shown; }), 1);
        // `Device::isDesktop()` is read while this form's `FormScope` holds the override, so the
        // bar is added only on passes where it reports desktop.
        if (Device::isDesktop())
            column->addWidget(new DesktopStateBar(QStringLiteral("© Un éditeur de logiciels 2026")));
        s.add(Device::isDesktop() ? QStringLiteral("AppBuilder over a DesktopStateBar (20 high, 0xFFF5F5F5)")
                                  : QStringLiteral("AppBuilder alone: phones have no status bar"),
              frame);
        // The empty-text edge case, added on both forms.
        s.add(QStringLiteral("DesktopStateBar with an empty text"), new DesktopStateBar(QString()));

        // Mixes plain buttons with the `divider`, `icon` and `space` item types, so one bar shows
        // each kind.
        const std::vector<VqButtonBarItem> items{
            {.key = "edit", .text = "Modifier", .icon = IconFonts::solid(0xF044)},
            {.key = "delete", .text = "Supprimer", .icon = IconFonts::solid(0xF2ED)},
            {.key = "divider", .type = VqButtonBarItemTypes::divider},
            {.key = "icon", .icon = IconFonts::solid(0xF1EC), .type = VqButtonBarItemTypes::icon},
            {.key = "space", .type = VqButtonBarItemTypes::space},
            {.key = "calc", .text = "Calculer", .icon = IconFonts::solid(0xF1EC)},
        };
        // The click callback ignores the key; only the layout is captured.
        s.add(QStringLiteral("VqButtonBar: edit, delete, divider, (icon, space: no room), calc"),
              new VqButtonBar(items, [](const QString&) {}));
        s.add(QStringLiteral("VqButtonBar with no items"), new VqButtonBar({}, [](const QString&) {}));
    });
}

// One sheet: the rotation at four points of its turn, and the two menu-button looks, closed.
void rotationAndMenu(Sheets& sheets)
{
    sheets.save(
        QStringLiteral("rotation_menu"),
        [](Screen& s) {
            auto* arrows = new QWidget;
            auto* row = new QHBoxLayout(arrows);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(24);
            // Each arrow is frozen at 0, 250, 500 and 1000 ms into its turn, so the row reads as a
            // sequence.
            for (int ms : {0, 250, 500, 1000}) {
                auto* r = new velqAnimatedRotation(OwnedWidget(glyph(0xF078, 0xFF000000, 24)), true);
                // Relies on the rotation having a child controller named `controller`.
                auto* turn = r->findChild<AnimationController*>(QStringLiteral("controller"));
                turn->setCurrentTime(ms);
                // `pause()` is called only on a running animation; one that has already finished
                // at the seeked time keeps its end state.
                if (turn->state() == QAbstractAnimation::Running)
                    turn->pause();
                row->addWidget(r);
            }
            row->addStretch();
            s.add(QStringLiteral("velqAnimatedRotation turning to true: 0, 250, 500, 1000 ms"), arrows);

            auto* buttons = new QWidget;
            auto* brow = new QHBoxLayout(buttons);
            brow->setContentsMargins(0, 0, 0, 0);
            // A white icon needs a dark ground, so it is put on the blue bar below. The item with
            // only the key `divider` is the separator.
            auto* sort = new velqPopupMenuButton({.color = 0xFFFFFFFF,
                                                  .icon = IconFonts::solid(0xF15D),
                                                  .items = {{.key = "title", .text = "Titre", .checked = true},
                                                            {.key = "divider"},
                                                            {.key = "date", .text = "Date", .checked = false}},
                                                  .tooltip = "Trier"});
            auto* bar = plain(0xFF2196F3);
            auto* barRow = new QHBoxLayout(bar);
            barRow->setContentsMargins(8, 0, 8, 0);
            barRow->addWidget(sort);
            brow->addWidget(bar);
            // The 0x8A alpha is 138 of 255, about 54 %, which the caption states.
            auto* more = new velqPopupMenuButton(
                {.icon = IconFonts::solid(0xF142),
                 .items = {{.key = "calc", .text = "Calculer", .icon = glyphIcon(IconFonts::solid(0xF1EC), 0x8A000000, 24)},
                           {.key = "edit", .text = "Modifier", .icon = glyphIcon(IconFonts::solid(0xF044), 0x8A000000, 24)},
                           {.key = "delete", .text = "Supprimer & effacer", .icon = glyphIcon(IconFonts::solid(0xF2ED), 0x8A000000, 24)}}});
            brow->addWidget(more);
            brow->addStretch();
            s.add(QStringLiteral("velqPopupMenuButton: sort icon in white (on blue), more-options in black 54 %"), buttons);
        });
}

// One sheet of two open menus. Each menu is grabbed into a label, because a popup is its own
// window and would not show in the root's grab.
void openMenus(Sheets& sheets)
{
    sheets.save(QStringLiteral("popupmenu"), [](Screen& s) {
        const std::vector<velqPopupMenuItem> sortItems{{.key = "title", .text = "Titre", .checked = true},
                                                       {.key = "divider"},
                                                       {.key = "date", .text = "Date", .checked = false}};
        // The third item has an empty key and text; the caption calls it the divider. The last
        // label carries an `&`.
        const std::vector<velqPopupMenuItem> rowItems{
            {.key = "calc", .text = "Calculer", .icon = glyphIcon(IconFonts::solid(0xF1EC), 0x8A000000, 24)},
            {.key = "edit", .text = "Modifier", .icon = glyphIcon(IconFonts::solid(0xF044), 0x8A000000, 24)},
            {.key = "", .text = ""},
            {.key = "delete", .text = "Supprimer & effacer", .icon = glyphIcon(IconFonts::solid(0xF2ED), 0x8A000000, 24)}};
        // Iterates over the vectors' addresses so that the comparison below can tell which menu is
        // being drawn.
        for (const auto* items : {&sortItems, &rowItems}) {
            auto* button = new velqPopupMenuButton({.items = *items});
            // The click opens the menu, and one pass of the event loop lets it show before the
            // grab.
            button->click();
            QApplication::processEvents();
            // Assumes the button has a child `QMenu` named `menu` once clicked.
            auto* menu = button->findChild<QMenu*>(QStringLiteral("menu"));
            QLabel* picture = new QLabel;
            picture->setPixmap(menu->grab());
            // The label keeps its own pixmap, so the menu is hidden and the button deleted, menu
            // included, before the label goes into the screen.
            menu->hide();
            delete button;
            s.add(items == &sortItems ? QStringLiteral("sort menu: checked true, divider, checked false")
                                      : QStringLiteral("row menu: own icons, divider (key \"\"), label with \"&\""),
                  picture, Qt::AlignLeft);
        }
    });
}


// A press at `at`, with the feedback's animations stopped at the given times.
void pressAndHold(VqGestureDetector* area, QPoint at, int rippleMs, int fadeMs)
{
    // Local and global positions both come from `at`. `sendEvent` delivers the press at once, so
    // the feedback animations exist when they are seeked. No release follows, so the press stays
    // held through the grab.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), area->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &press);
    // Needs controllers named `rippleController` and `fadeController` under `area`.
    area->findChild<AnimationController*>(QStringLiteral("rippleController"))->setCurrentTime(rippleMs);
    area->findChild<AnimationController*>(QStringLiteral("fadeController"))->setCurrentTime(fadeMs);
    // Every running controller under `area` is paused, not just the two seeked, so nothing moves
    // before the grab.
    for (auto* c : area->findChildren<AnimationController*>())
        if (c->state() == QAbstractAnimation::Running)
            c->pause();
}

// A card's content for the sheets: a few lines of text.
QWidget* cardLines(const char* first, const char* second)
{
    // No top margin, so the text sits close to a card title; the second line is drawn in grey.
    auto* w = new QWidget;
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(10, 0, 10, 10);
    column->addWidget(new VqText(QString::fromUtf8(first), {.textFontSize = 14}));
    column->addWidget(new VqText(QString::fromUtf8(second), {.textColor = 0xFF787878}));
    return w;
}

// One sheet of cards: every style, the clip of a child at the corners, a list row pressed
// mid-ripple, and a card with no margin.
void cards(Sheets& sheets)
{
    sheets.save(QStringLiteral("card"), [](Screen& s) {
        auto* grid = new QWidget;
        auto* g = new QGridLayout(grid);
        g->setContentsMargins(0, 0, 0, 0);
        g->setSpacing(0);
        const std::pair<vqContainerStyle, const char*> styles[] = {
            {vqContainerStyle::normal, "normal"},
            {vqContainerStyle::none, "none (= normal)"},
            {vqContainerStyle::without, "without"},
            {vqContainerStyle::radius6offset2, "radius6offset2"},
            {vqContainerStyle::neumorphicpositive, "neumorphicpositive"},
            {vqContainerStyle::neumorphicnegative, "neumorphicnegative"},
        };
        // Six styles fill 2 rows of 3 on the desktop and 3 rows of 2 on the phone.
        const int columns = s.form == Form::phone ? 2 : 3;
        int i = 0;
        for (const auto& [style, name] : styles) {
            // The colour is chosen from the style's name: any name containing "neumorphic" gets
            // the grey fill, every other style gets white.
            const QRgb color = toString(style).contains(QStringLiteral("neumorphic")) ? 0xFFE0E0E0 : 0xFFFFFFFF;
            // The cell is row `i / columns`, column `i % columns`. For example, `i` = 4 lands at
            // (1, 1) on the desktop and at (2, 0) on the phone.
            g->addWidget(new VqCardContainer(color, {10, 10, 10, 10},
                                             {.child = OwnedWidget(cardLines(name, "shadow by style")),
                                              .style = style,
                                              .title = QString::fromUtf8(name)}),
                         i / columns, i % columns);
            ++i;
        }
        // The grey backing keeps the white cards and their shadows visible against the white
        // screen.
        auto* back = plain(0xFFE0E0E0);
        auto* backLayout = new QVBoxLayout(back);
        backLayout->setContentsMargins(6, 6, 6, 6);
        backLayout->addWidget(grid);
        s.add(QStringLiteral("VqCardContainer styles, margin 10, title, child (neumorphic ones in 0xFFE0E0E0)"), back);

        // The clip: a red child painted to its corners.
        auto red = [] {
            auto* w = plain(0xFFF44336);
            w->setFixedHeight(50);
            return OwnedWidget(w);
        };
        auto* clips = new QWidget;
        auto* row = new QHBoxLayout(clips);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new VqCardContainer(0xFFFFFFFF, {10, 10, 10, 10}, {.child = red()}));
        row->addWidget(new VqCardContainer(0xFFFFFFFF, {10, 10, 10, 10}, {.child = red(), .style = vqContainerStyle::without}));
        row->addWidget(new VqCardContainer(0xFFFFFFFF, {10, 10, 10, 10}, {.borderRadius = 0, .child = red()}));
        s.add(QStringLiteral("red child: radius 6 (clipped), without + radius 6 (square card, clipped child), radius 0 (not clipped)"), clips);

        // Moved into the card's `stack`; the stretch before the icon pushes it to the right edge
        // of the badge.
        std::vector<OwnedWidget> stack;
        auto* badge = new QWidget;
        auto* badgeRow = new QHBoxLayout(badge);
        badgeRow->setContentsMargins(0, 4, 4, 0);
        badgeRow->addStretch();
        badgeRow->addWidget(new vqIcons({vqIconObject{IconFonts::solid(0xF142), 0x8A000000}}, 18), 0, Qt::AlignTop);
        stack.emplace_back(badge);
        // All three gesture callbacks are empty; the card is then pressed by `prepare` only if it
        // holds a detector named `tapArea`.
        auto* rowCard = new VqCardContainer(0xFFFAFAFA, {10, 5, 10, 5},
                                            {.child = OwnedWidget(cardLines("Plan épargne", "12/03/2026 10:15")),
                                             .onDoubleTap = [] {},
                                             .onLongPress = [] {},
                                             .onTap = [] {},
                                             .stack = std::move(stack),
                                             .style = vqContainerStyle::radius6offset2});
        s.add(QStringLiteral("list row: radius6offset2, a stacked icon at the top right, tapped: highlight and ripple under the finger"), rowCard);
        // The empty margin `{}` puts the card at its frame's edge, so the 20 and 12 px frame
        // margins below leave room for the shadow.
        auto* menu = new VqCardContainer(0xFFFFFFFF, {}, {.child = OwnedWidget(cardLines("Modifier", "margin 0: the shadow goes past the card")),
                                                          .shadowBlurRadius = 6,
                                                          .shadowColor = 0x32000000});
        auto* menuFrame = new QWidget;
        auto* menuRow = new QHBoxLayout(menuFrame);
        menuRow->setContentsMargins(20, 12, 20, 12);
        menuRow->addWidget(menu);
        s.add(QStringLiteral("menu card: no margin, blur 6, 0x32000000"), menuFrame);
    }, 360, 640, [](QWidget* root) {
        // Presses every `tapArea` detector in the root, on both screens, 60 px in and 25 px down.
        // The ripple is frozen at 500 ms and the fade at 300 ms.
        for (auto* area : root->findChildren<VqGestureDetector*>(QStringLiteral("tapArea")))
            pressAndHold(area, QPoint(60, 25), 500, 300);
    });
}

// One sheet: two cards in a flex, then an expanded section at three points of its opening.
void flexAndSection(Sheets& sheets)
{
    sheets.save(QStringLiteral("flex_section"), [](Screen& s) {
        // Cards with only a centred title and a minimum height of 70, so the flex's two directions
        // show clearly.
        auto card = [](const char* title) {
            return OwnedWidget(new VqCardContainer(0xFFFFFFFF, {5, 5, 5, 5},
                                                   {.constraints = BoxConstraints{.minHeight = 70},
                                                    .title = QString::fromUtf8(title),
                                                    .titleAlign = TextAlign::center}));
        };
        std::vector<OwnedWidget> two;
        two.push_back(card("Répartition"));
        two.push_back(card("Évolution des intérêts cumulés"));
        const bool desktop = s.form == Form::desktop;
        auto* back = plain(0xFFEEEEEE);
        auto* backLayout = new QVBoxLayout(back);
        backLayout->setContentsMargins(0, 0, 0, 0);
        // The first argument is `true` only on the desktop, which the caption calls expanded; the
        // desktop lays the cards out horizontally, the phone vertically.
        backLayout->addWidget(new VqFlex(desktop, std::move(two), desktop ? Qt::Horizontal : Qt::Vertical));
        s.add(desktop ? QStringLiteral("VqFlex expanded, horizontal: two equal halves")
                      : QStringLiteral("VqFlex not expanded, vertical: one under the other"),
              back);

        // Each value has its label drawn above it, white at 10 and 22 px, so the header reads on
        // the blue section.
        auto header = [] {
            auto* w = new QWidget;
            auto* row = new QHBoxLayout(w);
            row->setContentsMargins(0, 0, 30, 0);
            for (const auto& [label, value] : {std::pair{"Versement initial", "3K"}, std::pair{"Rendement", "2.50"}, std::pair{"Durée", "12"}})
                row->addWidget(new VqText(QString::fromUtf8(value), {.textAbove = QString::fromUtf8(label), .textAboveColor = 0xFFFFFFFF,
                                                                    .textAboveFontSize = 10, .textColor = 0xFFFFFFFF, .textFontSize = 22,
                                                                    .textFontWeight = 600}));
            return OwnedWidget(w);
        };
        auto body = [] {
            auto* w = new QWidget;
            auto* column = new QVBoxLayout(w);
            for (const char* line : {"Versement initial 3000.00", "Versement annuel 1500.00", "Durée 12 ans"})
                column->addWidget(new VqText(QString::fromUtf8(line), {.textColor = 0xFFFFFFFF, .textFontSize = 14}));
            return OwnedWidget(w);
        };
        // `at` is the time to freeze both animations at. 1000 and 300 build the section expanded;
        // -1 builds it collapsed and leaves its animations alone.
        for (const auto& [at, caption] : {std::pair{1000, "VqExpandedSection open"}, std::pair{300, "opening, 300 ms (bounce out)"},
                                          std::pair{-1, "closed: the arrow points down"}}) {
            auto* section = new VqExpandedSection({.backColor = 0xFF2196F3,
                                                   .expandableChild = body(),
                                                   .expandableColor = 0xFF2196F3,
                                                   .expandablePadding = {10, 5, 10, 5},
                                                   .expanded = at > 0,
                                                   .fixedChild = header(),
                                                   .fixedPadding = {10, 5, 10, 5},
                                                   .iconColor = 0xFFFFFFFF});
            // The expand animation and the arrow's rotation are seeked to the same `at`, so the
            // arrow's turn matches the opening shown. Both children are found by name without a
            // check.
            if (at > 0) {
                section->findChild<AnimationController*>(QStringLiteral("expandController"))->setCurrentTime(at);
                section->findChild<velqAnimatedRotation*>(QStringLiteral("arrow"))
                    ->findChild<AnimationController*>(QStringLiteral("controller"))
                    ->setCurrentTime(at);
                for (auto* c : section->findChildren<AnimationController*>())
                    if (c->state() == QAbstractAnimation::Running)
                        c->pause();
            }
            // The white frame's 12 px bottom margin separates the three sections.
            auto* frame = plain(0xFFFFFFFF);
            auto* frameLayout = new QVBoxLayout(frame);
            frameLayout->setContentsMargins(0, 0, 0, 12);
            frameLayout->addWidget(section);
            s.add(QString::fromUtf8(caption), frame);
        }
    });
}

// One sheet: an app bar with two actions, a flat one with a sort menu, and one with an empty
// title.
void appBar(Sheets& sheets)
{
    sheets.save(QStringLiteral("appbar"), [](Screen& s) {
        // 48-by-48 auto-raised tool buttons whose 24 px icons use the theme's app-bar foreground
        // colour.
        auto action = [](char32_t glyph, const char* tip) {
            auto* b = new QToolButton;
            b->setAutoRaise(true);
            b->setFixedSize(48, 48);
            b->setIcon(glyphIcon(IconFonts::solid(glyph), theme().appBarForeground, 24));
            b->setIconSize(QSize(24, 24));
            b->setToolTip(QString::fromUtf8(tip));
            return OwnedWidget(b);
        };
        std::vector<OwnedWidget> actions;
        actions.push_back(action(0xF2F9, "Réinitialiser"));
        actions.push_back(action(0xF142, "Liste"));
        auto* frame = plain(0xFFFFFFFF);
        auto* column = new QVBoxLayout(frame);
        column->setContentsMargins(0, 0, 0, 16);
        // The actions are moved into the bar's props, so the vector is empty after this line.
        column->addWidget(new VqAppBar(QStringLiteral("Calcul d'intérêts composés"), {.actions = std::move(actions)}));
        s.add(QStringLiteral("VqAppBar: the theme's colour, title style and elevation 4; two actions"), frame);

        std::vector<OwnedWidget> sort;
        sort.push_back(OwnedWidget(new velqPopupMenuButton({.color = 0xFFFFFFFF,
                                                            .icon = IconFonts::solid(0xF15D),
                                                            .items = {{.key = "title", .text = "Titre", .checked = true},
                                                                      {.key = "date", .text = "Date", .checked = false}},
                                                            .tooltip = "Trier"})));
        auto* flat = plain(0xFFFFFFFF);
        auto* flatColumn = new QVBoxLayout(flat);
        flatColumn->setContentsMargins(0, 0, 0, 16);
        // The same sort button as on the rotation sheet, with no divider item and elevation 0.
        flatColumn->addWidget(new VqAppBar(QStringLiteral("Mes calculs"), {.actions = std::move(sort), .elevation = 0}));
        s.add(QStringLiteral("VqAppBar elevation 0 with the sort menu button"), flat);
        s.add(QStringLiteral("VqAppBar with an empty title"), new VqAppBar(QString()));
    });
}

// Each tappable part with the keyboard focus, in a window of its own, one under the other.
// The shots one under the other on a grey sheet, 8 px apart.
QImage stacked(const std::vector<QImage>& images)
{
    // The sheet is as wide as the widest image and as tall as every image plus 8 px after each.
    // For example, images of 400×100 and 300×50 give 400 and 166, a 416×174 sheet, with the images
    // at y = 8 and y = 116. An empty vector gives a 16×8 grey sheet.
    int width = 0;
    int height = 0;
    for (const QImage& image : images) {
        width = std::max(width, image.width());
        height += image.height() + 8;
    }
    QImage sheet(width + 16, height + 8, QImage::Format_ARGB32);
    sheet.fill(0xFFDDDDDD);
    QPainter painter(&sheet);
    int y = 8;
    for (const QImage& image : images) {
        painter.drawImage(8, y, image);
        y += image.height() + 8;
    }
    painter.end();
    return sheet;
}

// Shows the shot's window, gives the keyboard focus as Tab would to what `focusIn` finds
// once it is shown, grabs the window and deletes it.
QImage grabFocused(QWidget* window, const std::function<QWidget*()>& focusIn)
{
    // The window is 420 wide and as tall as its hint. It is activated so that it can take the
    // keyboard focus, and five passes of the event loop let it show before `focusIn` looks for the
    // part.
    window->resize(420, window->sizeHint().height());
    window->show();
    window->activateWindow();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    // A null result from `focusIn` leaves the focus where showing put it.
    if (QWidget* focus = focusIn())
        focus->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // The `QImage` outlives the window, which is deleted here together with the component inside
    // it.
    QImage image = window->grab().toImage();
    delete window;
    return image;
}

// Four components, each alone in a window, each with one part focused. This runs with no
// `FormScope` active, and the shots are stacked into `containers_focus.png`.
void focusShots(const QString& outDir, int& failures)
{
    // `component` is parentless until its window's layout takes it. `focus` returns the part to
    // focus from that component.
    struct Shot {
        QString caption;
        QWidget* component;
        std::function<QWidget*(QWidget*)> focus;
    };
    // The captured `const char*` points to a string literal, so each finder can outlive the lambda
    // call that made it.
    auto part = [](const char* name) {
        return [name](QWidget* c) { return c->findChild<QWidget*>(QString::fromLatin1(name)); };
    };
    std::vector<Shot> shots;
    shots.push_back({QStringLiteral("VqCardContainer with onTap: the focus tints the card, inside its corners"),
                     new VqCardContainer(0xFFFAFAFA, {10, 5, 10, 5},
                                         {.child = OwnedWidget(cardLines("Plan épargne", "12/03/2026 10:15")),
                                          .onTap = [] {},
                                          .style = vqContainerStyle::radius6offset2}),
                     part("tapArea")});
    shots.push_back({QStringLiteral("VqExpandedSection: its header takes the focus"),
                     new VqExpandedSection({.backColor = 0xFF2196F3,
                                            .expandableChild = OwnedWidget(new QWidget),
                                            .expandableColor = 0xFF2196F3,
                                            .fixedChild = OwnedWidget(new VqText("Versement initial 3K", {.textColor = 0xFFFFFFFF, .textFontSize = 22})),
                                            .fixedPadding = {10, 5, 10, 5},
                                            .iconColor = 0xFFFFFFFF}),
                     part("tapLayer")});
    shots.push_back({QStringLiteral("VqButtonBar: the second button has the focus"),
                     new VqButtonBar({{.key = "edit", .text = "Modifier", .icon = IconFonts::solid(0xF044)},
                                      {.key = "delete", .text = "Supprimer", .icon = IconFonts::solid(0xF2ED)}},
                                     [](const QString&) {}),
                     part("button:delete")});
    shots.push_back({QStringLiteral("velqPopupMenuButton with the focus"),
                     new velqPopupMenuButton({.icon = IconFonts::solid(0xF142), .items = {{.key = "calc", .text = "Calculer"}}}),
                     [](QWidget* c) { return c; }});

    std::vector<QImage> images;
    for (Shot& shot : shots) {
        QWidget* window = plain(0xFFFFFFFF);
        auto* column = new QVBoxLayout(window);
        column->setContentsMargins(12, 8, 12, 12);
        column->addWidget(caption(shot.caption));
        // A component that is a `QToolButton` is left-aligned at its own size; every other
        // component fills the width.
        column->addWidget(shot.component, 0, qobject_cast<QToolButton*>(shot.component) ? Qt::AlignLeft : Qt::Alignment());
        // `shot` is captured by reference, but `grabFocused` calls the lambda before it returns,
        // while `shot` still lives.
        images.push_back(grabFocused(window, [&shot] { return shot.focus(shot.component); }));
    }
    const QImage sheet = stacked(images);
    const QString path = QDir(outDir).filePath(QStringLiteral("containers_focus.png"));
    if (!sheet.save(path)) {
        std::fprintf(stderr, "gallery: cannot write %s\n", qPrintable(path));
        ++failures;
    }
}


// Focus on components nested in others' boxes, as the main window holds them (everything
// inside its card), on the desktop and on the phone: the calculator's header in its card,
// an image button in a card, a one-line menu row.
void nestedFocusShots(const QString& outDir, int& failures)
{
    // One stacked column per form: desktop then phone. Each column grabs three components nested
    // inside cards.
    std::vector<QImage> columns;
    for (const Form form : {Form::desktop, Form::phone}) {
        // Unlike in `Sheets::save`, this scope lasts for the whole pass, so the show and the grab
        // also run under the form's override.
        const FormScope scope(form);
        struct Shot {
            QString caption;
            // `build` returns the outermost widget and writes the part to focus into its argument.
            // The part may sit inside the cards that `build` adds around it.
            std::function<QWidget*(QWidget*&)> build; // the component; sets the part to focus
        };
        std::vector<Shot> shots;
        shots.push_back({QStringLiteral("section header inside a card, focused"), [](QWidget*& focus) {
                             auto* section = new VqExpandedSection(
                                 {.backColor = 0xFF2196F3,
                                  .expandableChild = OwnedWidget(new QWidget),
                                  .expandableColor = 0xFF2196F3,
                                  .fixedChild = OwnedWidget(new VqText("Versement initial 3K", {.textColor = 0xFFFFFFFF, .textFontSize = 22})),
                                  .fixedPadding = {10, 5, 10, 5},
                                  .iconColor = 0xFFFFFFFF});
                             // The header's `tapLayer` is found before the section goes into its
                             // card; the pointer stays valid because the card only takes
                             // ownership.
                             focus = section->findChild<QWidget*>(QStringLiteral("tapLayer"));
                             return new VqCardContainer(0xFFFFFFFF, {10, 10, 10, 10}, {.child = OwnedWidget(section)});
                         }});
        shots.push_back({QStringLiteral("image button in a card, focused"), [](QWidget*& focus) {
                             auto* row = new QWidget;
                             auto* layout = new QHBoxLayout(row);
                             layout->addWidget(new VqText("Plan épargne", {.textFontSize = 14}), 1);
                             auto* button = new ImageButton(IconFonts::solid(0xF142), 0x8A000000, 24, [] {});
                             layout->addWidget(button);
                             focus = button;
                             return new VqCardContainer(0xFFFAFAFA, {10, 5, 10, 5},
                                                        {.child = OwnedWidget(row), .style = vqContainerStyle::radius6offset2});
                         }});
        shots.push_back({QStringLiteral("one-line menu row (right-click mode), focused"), [](QWidget*& focus) {
                             auto* menu = new VqWidgetMenu({{.key = QStringLiteral("edit"), .text = QStringLiteral("Modifier")}},
                                                           vqMenuPosition::belowright, [](const QString&) {},
                                                           {.child = OwnedWidget(new VqText("Modifier le calcul", {.textFontSize = 14})),
                                                            .onTapChild = [] {},
                                                            .rightclickbehavior = true});
                             // With `rightclickbehavior` set, the part focused is the menu's
                             // `tapArea` child, found by name.
                             focus = menu->findChild<QWidget*>(QStringLiteral("tapArea"));
                             return new VqCardContainer(0xFFFFFFFF, {10, 5, 10, 5}, {.child = OwnedWidget(menu)});
                         }});
        std::vector<QImage> images;
        for (Shot& shot : shots) {
            QWidget* window = plain(0xFFEEEEEE);
            auto* column = new QVBoxLayout(window);
            column->setContentsMargins(12, 8, 12, 12);
            column->addWidget(caption((form == Form::phone ? QStringLiteral("PHONE: ") : QStringLiteral("DESKTOP: ")) + shot.caption));
            // Starts null, so a `build` that sets nothing leaves the focus as showing put it.
            QWidget* focus = nullptr;
            QWidget* component = shot.build(focus);
            // Inside the window's own card, as in the main window.
            column->addWidget(new VqCardContainer(0xFFFFFFFF, {4, 4, 4, 4}, {.child = OwnedWidget(component)}));
            // `focus` is copied into the lambda after `build` has set it.
            images.push_back(grabFocused(window, [focus] { return focus; }));
        }
        columns.push_back(stacked(images));
    }
    // The two forms' columns side by side, as tall as the taller one. The loop above always adds
    // exactly two columns, so both indexes exist.
    QImage both(columns[0].width() + columns[1].width(), std::max(columns[0].height(), columns[1].height()), QImage::Format_ARGB32);
    both.fill(0xFFDDDDDD);
    QPainter painter(&both);
    painter.drawImage(0, 0, columns[0]);
    painter.drawImage(columns[0].width(), 0, columns[1]);
    painter.end();
    const QString path = QDir(outDir).filePath(QStringLiteral("nested_focus.png"));
    if (!both.save(path)) {
        std::fprintf(stderr, "gallery: cannot write %s\n", qPrintable(path));
        ++failures;
    }
}

} // namespace

// Builds every sheet in turn, all writing into `outDir`; each PNG that cannot be written adds one
// to `failures`. The two focus sheets are built last, outside `Sheets`, and write their own files.
void containersGallery(const QString& outDir, int& failures)
{
    Sheets sheets(outDir, failures);
    busyAndSnackBars(sheets);
    statusBarAndButtonBar(sheets);
    rotationAndMenu(sheets);
    openMenus(sheets);
    cards(sheets);
    flexAndSection(sheets);
    appBar(sheets);
    focusShots(outDir, failures);
    nestedFocusShots(outDir, failures);
}
