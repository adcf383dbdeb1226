// The containers and the window chrome of the kit, in their desktop and phone forms:
// each sheet is a row of screens, one per form, grabbed to a PNG.
#include "components/animationcontroller.h"
#include "components/appbuilder.h"
#include "components/busyindicator.h"
#include "components/desktopstatebar.h"
#include "components/velqanimatedrotation.h"
#include "components/velqpopupmenubutton.h"
#include "components/vqbuttonbar.h"
#include "components/vqicons.h"
#include "components/vqsnackbar.h"
#include "components/vqtext.h"
#include "core/environment.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QVBoxLayout>
#include <cstdio>
#include <functional>

using namespace varnhold;

namespace {

enum class Form { desktop, phone };

struct FormScope {
    explicit FormScope(Form form) { Device::setOverride(form == Form::phone ? std::optional(Device::Kind::android) : std::nullopt); }
    ~FormScope() { Device::setOverride(std::nullopt); }
    FormScope(const FormScope&) = delete;
    FormScope& operator=(const FormScope&) = delete;
};

QWidget* plain(QRgb background)
{
    auto* w = new QWidget;
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(background));
    w->setPalette(pal);
    return w;
}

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

vqIcons* glyph(char32_t code, QRgb color, double size)
{
    return new vqIcons({vqIconObject{IconFonts::solid(code), color}}, size);
}

// A screen of the given width: a column of captioned parts.
class Screen {
public:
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
    void add(const QString& text, QWidget* part, Qt::Alignment align = {})
    {
        column->addWidget(caption(text));
        column->addWidget(part, 0, align);
    }
    Form form;
    QWidget* widget;
    QVBoxLayout* column;
};

// Builds one screen per form with `fill`, puts them side by side, runs `prepare` once they
// are shown, and grabs them.
class Sheets {
public:
    Sheets(QString outDir, int& failures)
        : m_outDir(std::move(outDir))
        , m_failures(failures)
    {
    }

    void save(const QString& name, const std::function<void(Screen&)>& fill, int phoneWidth = 360,
              int desktopWidth = 640, const std::function<void(QWidget* root)>& prepare = {})
    {
        QWidget* root = plain(0xFFDDDDDD);
        auto* row = new QHBoxLayout(root);
        row->setContentsMargins(8, 8, 8, 8);
        row->setSpacing(8);
        for (Form form : {Form::desktop, Form::phone}) {
            FormScope scope(form);
            Screen screen(form, form == Form::phone ? phoneWidth : desktopWidth);
            fill(screen);
            screen.column->addStretch();
            row->addWidget(screen.widget, 0, Qt::AlignTop);
        }
        root->resize(root->sizeHint());
        root->show();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        root->resize(root->sizeHint());
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        if (prepare)
            prepare(root);
        QApplication::processEvents();
        const QString path = QDir(m_outDir).filePath(name + QStringLiteral(".png"));
        if (!root->grab().save(path)) {
            std::fprintf(stderr, "gallery: cannot write %s\n", qPrintable(path));
            ++m_failures;
        }
        delete root;
    }

private:
    QString m_outDir;
    int& m_failures;
};

// A stand-in for a page: a few lines of content on light grey.
QWidget* pageContent(int height)
{
    QWidget* page = plain(0xFFF0F0F0);
    page->setFixedHeight(height);
    auto* column = new QVBoxLayout(page);
    for (const char* line : {"Versement initial 3000.00", "Versement annuel 1500.00", "Durée 12 ans", "Taux 2.5 %"})
        column->addWidget(new VqText(QString::fromUtf8(line), {.textFontSize = 14}));
    column->addStretch();
    return page;
}

void busyAndSnackBars(Sheets& sheets)
{
    sheets.save(QStringLiteral("busy"), [](Screen& s) {
        auto* stack = new QWidget;
        auto* grid = new QGridLayout(stack);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->addWidget(pageContent(180), 0, 0);
        grid->addWidget(busyIndicator(true), 0, 0);
        s.add(s.form == Form::phone ? QStringLiteral("busyIndicator(true): grey barrier at 0.1, stroke 4 in the theme's blue")
                                    : QStringLiteral("busyIndicator(true): no barrier, stroke 3 in 0x1E000000"),
              stack);
        auto* hidden = new QWidget;
        auto* hiddenGrid = new QGridLayout(hidden);
        hiddenGrid->setContentsMargins(0, 0, 0, 0);
        hiddenGrid->addWidget(pageContent(130), 0, 0);
        hiddenGrid->addWidget(busyIndicator(false), 0, 0);
        s.add(QStringLiteral("busyIndicator(false): nothing over the page"), hidden);
    }, 360, 640, [](QWidget* root) {
        // The spinners a third of the way through a turn.
        for (auto* spin : root->findChildren<AnimationController*>(QStringLiteral("spinController"))) {
            spin->setCurrentTime(CircularProgressIndicator::periodMs / 3);
            spin->pause();
        }
    });

    // Each style on a page of its own, the bar fully in and kept there for the grab.
    SnackBarHost::setDurationScale(1000);
    sheets.save(QStringLiteral("snackbar"), [](Screen& s) {
        const std::pair<VqSnackBarStyles, const char*> bars[] = {
            {VqSnackBarStyles::information, "Le calcul a été enregistré"},
            {VqSnackBarStyles::information, ""},
            {VqSnackBarStyles::deletion, "Le calcul a été supprimé"},
            {VqSnackBarStyles::formvalidationerror, "(text not shown)"},
            {VqSnackBarStyles::warning, "Attention : <b>x</b> & y"},
            {VqSnackBarStyles::error1, "Erreur"},
            {VqSnackBarStyles::none, "Style none"},
        };
        for (const auto& [style, text] : bars) {
            QWidget* page = pageContent(s.form == Form::phone ? 150 : 110);
            auto* host = SnackBarHost::of(page);
            host->showSnackBar(std::make_unique<VqSnackBar>(style, VqSnackBar::Props{.text = QString::fromUtf8(text)}));
            host->findChild<AnimationController*>(QStringLiteral("entryController"))->setCurrentTime(SnackBarHost::entryMs);
            s.add(toString(style) + (*text ? QString() : QStringLiteral(" with no text")), page);
        }
    });
    SnackBarHost::setDurationScale(1);
}

void statusBarAndButtonBar(Sheets& sheets)
{
    sheets.save(QStringLiteral("statusbar"), [](Screen& s) {
        auto* frame = new QWidget;
        auto* column = new QVBoxLayout(frame);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        QWidget* shown = pageContent(90);
        column->addWidget(new AppBuilder([shown](QWidget*) { return shown; }), 1);
        if (Device::isDesktop())
            column->addWidget(new DesktopStateBar(QStringLiteral("© Un éditeur de logiciels 2026")));
        s.add(Device::isDesktop() ? QStringLiteral("AppBuilder over a DesktopStateBar (20 high, 0xFFF5F5F5)")
                                  : QStringLiteral("AppBuilder alone: phones have no status bar"),
              frame);
        s.add(QStringLiteral("DesktopStateBar with an empty text"), new DesktopStateBar(QString()));

        const std::vector<VqButtonBarItem> items{
            {.key = "edit", .text = "Modifier", .icon = IconFonts::solid(0xF044)},
            {.key = "delete", .text = "Supprimer", .icon = IconFonts::solid(0xF2ED)},
            {.key = "divider", .type = VqButtonBarItemTypes::divider},
            {.key = "icon", .icon = IconFonts::solid(0xF1EC), .type = VqButtonBarItemTypes::icon},
            {.key = "space", .type = VqButtonBarItemTypes::space},
            {.key = "calc", .text = "Calculer", .icon = IconFonts::solid(0xF1EC)},
        };
        s.add(QStringLiteral("VqButtonBar: edit, delete, divider, (icon, space: no room), calc"),
              new VqButtonBar(items, [](const QString&) {}));
        s.add(QStringLiteral("VqButtonBar with no items"), new VqButtonBar({}, [](const QString&) {}));
    });
}

void rotationAndMenu(Sheets& sheets)
{
    sheets.save(
        QStringLiteral("rotation_menu"),
        [](Screen& s) {
            auto* arrows = new QWidget;
            auto* row = new QHBoxLayout(arrows);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(24);
            for (int ms : {0, 250, 500, 1000}) {
                auto* r = new velqAnimatedRotation(glyph(0xF078, 0xFF000000, 24), true);
                r->findChild<AnimationController*>(QStringLiteral("controller"))->setCurrentTime(ms);
                r->findChild<AnimationController*>(QStringLiteral("controller"))->pause();
                row->addWidget(r);
            }
            row->addStretch();
            s.add(QStringLiteral("velqAnimatedRotation turning to true: 0, 250, 500, 1000 ms"), arrows);

            auto* buttons = new QWidget;
            auto* brow = new QHBoxLayout(buttons);
            brow->setContentsMargins(0, 0, 0, 0);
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

void openMenus(Sheets& sheets)
{
    sheets.save(QStringLiteral("popupmenu"), [](Screen& s) {
        const std::vector<velqPopupMenuItem> sortItems{{.key = "title", .text = "Titre", .checked = true},
                                                       {.key = "divider"},
                                                       {.key = "date", .text = "Date", .checked = false}};
        const std::vector<velqPopupMenuItem> rowItems{
            {.key = "calc", .text = "Calculer", .icon = glyphIcon(IconFonts::solid(0xF1EC), 0x8A000000, 24)},
            {.key = "edit", .text = "Modifier", .icon = glyphIcon(IconFonts::solid(0xF044), 0x8A000000, 24)},
            {.key = "", .text = ""},
            {.key = "delete", .text = "Supprimer & effacer", .icon = glyphIcon(IconFonts::solid(0xF2ED), 0x8A000000, 24)}};
        for (const auto* items : {&sortItems, &rowItems}) {
            auto* button = new velqPopupMenuButton({.items = *items});
            button->openMenu();
            QApplication::processEvents();
            QLabel* picture = new QLabel;
            picture->setPixmap(button->menu()->grab());
            button->menu()->hide();
            delete button;
            s.add(items == &sortItems ? QStringLiteral("sort menu: checked true, divider, checked false")
                                      : QStringLiteral("row menu: own icons, divider (key \"\"), label with \"&\""),
                  picture, Qt::AlignLeft);
        }
    });
}

} // namespace

void containersGallery(const QString& outDir, int& failures)
{
    Sheets sheets(outDir, failures);
    busyAndSnackBars(sheets);
    statusBarAndButtonBar(sheets);
    rotationAndMenu(sheets);
    openMenus(sheets);
}
