// Grabs each component of the kit in its main presets to PNG files, so that anyone can
// look at them: components_gallery [output folder].
#include "components/imagebutton.h"
#include "components/imageflatbutton.h"
#include "components/kit.h"
#include "components/velqtext.h"
#include "components/vqcirclechar.h"
#include "components/vqdrawline.h"
#include "components/vqdrawtext.h"
#include "components/vqgesturedetector.h"
#include "components/vqiconbutton.h"
#include "components/vqicons.h"
#include "components/vqlegend.h"
#include "components/vqtext.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QVBoxLayout>
#include <cstdio>
#include <functional>

using namespace varnhold;

// The input fields (gallery_inputs.cpp).
void inputsGallery(const QString& dir, int& failures);

namespace {

// main sets outDir before any sheet is saved. failures counts PNG files that could not be written,
// and it is also passed to the input and container galleries; main exits with 1 when it is
// non-zero.
QString outDir;
int failures = 0;

// A sheet: a column of captioned rows on a plain background.
class Sheet {
public:
    // The root is a top-level widget of fixed width that owns everything added through the column
    // layout. save() deletes it, so each Sheet must be saved once and used no more after that.
    explicit Sheet(QRgb background = 0xFFFFFFFF, int width = 420)
    {
        root = new QWidget;
        root->setAutoFillBackground(true);
        QPalette pal = root->palette();
        pal.setColor(QPalette::Window, QColor::fromRgba(background));
        root->setPalette(pal);
        root->setFixedWidth(width);
        column = new QVBoxLayout(root);
        column->setContentsMargins(10, 10, 10, 10);
        column->setSpacing(8);
    }
    // A caption in grey, then the widget on a background of its own.
    void add(const QString& caption, QWidget* widget, QRgb background = 0, Qt::Alignment align = {})
    {
        // Captions are plain text at 10 px, so markup in a caption is shown as written. A
        // background of 0 means no frame, which is why a fully transparent frame cannot be asked
        // for.
        auto* label = new QLabel(caption);
        label->setTextFormat(Qt::PlainText);
        QFont f = label->font();
        f.setPixelSize(10);
        label->setFont(f);
        label->setStyleSheet(QStringLiteral("color: #888"));
        column->addWidget(label);
        if (background) {
            auto* frame = new QWidget;
            frame->setAutoFillBackground(true);
            QPalette pal = frame->palette();
            pal.setColor(QPalette::Window, QColor::fromRgba(background));
            frame->setPalette(pal);
            auto* l = new QVBoxLayout(frame);
            l->setContentsMargins(6, 6, 6, 6);
            l->addWidget(widget, 0, align);
            column->addWidget(frame);
        } else {
            column->addWidget(widget, 0, align);
        }
    }
    // The trailing stretch keeps the rows packed at the top. Height comes from heightForWidth at
    // the fixed width when the root offers it, otherwise from sizeHint.
    void save(const QString& name)
    {
        column->addStretch();
        // Not adjustSize(): it keeps top-level windows within the (small) offscreen screen.
        auto fit = [this] {
            const int w = root->width();
            root->resize(w, root->hasHeightForWidth() ? root->heightForWidth(w) : root->sizeHint().height());
        };
        fit();
        root->show();
        // Several rounds of events let the layouts and the shown widgets settle before the second
        // fit.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        // The widgets' sizes are known only once they are shown, so the root is fitted again to
        // the settled height.
        fit();
        QApplication::processEvents();
        // The window gives its first Tab stop the focus; these sheets show the rest state.
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        // prepare runs after focus is cleared, so any focus or hover it sets is kept in the grab.
        if (prepare)
            prepare();
        QApplication::processEvents();
        const QString path = QDir(outDir).filePath(name + QStringLiteral(".png"));
        // A failed write is reported and counted; the run carries on with the next sheet.
        if (!root->grab().save(path)) {
            std::fprintf(stderr, "gallery: cannot write %s\n", qPrintable(path));
            ++failures;
        }
        // Deleting the root also deletes every widget added to the sheet, so the pointers held in
        // `prepare` must not be used after this.
        delete root;
    }
    QWidget* root;
    QVBoxLayout* column;
    // Runs once the sheet is shown, before the grab (to focus or hover a part).
    std::function<void()> prepare;
};

// The row has no margins and ends in a stretch, so its widgets keep their own widths and sit at
// the left.
QWidget* row(std::initializer_list<QWidget*> widgets, int spacing = 12)
{
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    for (QWidget* c : widgets)
        l->addWidget(c);
    l->addStretch();
    return w;
}

// A tap down at `at`, then the animations stopped at the given times.
void freeze(VqGestureDetector* det, QPointF at, int rippleMs, int fadeMs)
{
    // The press carries both the local point and its global mapping, and it is sent straight to
    // the detector.
    QMouseEvent press(QEvent::MouseButtonPress, at, det->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(det, &press);
    // The two controllers are looked up by object name under the detector and used without a
    // check, so both must exist once the press has been handled.
    auto* ripple = det->findChild<AnimationController*>(QStringLiteral("rippleController"));
    auto* fade = det->findChild<AnimationController*>(QStringLiteral("fadeController"));
    ripple->setCurrentTime(rippleMs);
    fade->setCurrentTime(fadeMs);
    // Only running animations are paused; that holds the frame at the chosen times until the grab.
    for (AnimationController* a : {ripple, fade})
        if (a->state() == QAbstractAnimation::Running)
            a->pause();
}

// Builds a single-glyph icon in the solid or regular style; the caller takes ownership of it.
vqIcons* icon(char32_t code, QRgb color, double size, bool regular = false)
{
    return new vqIcons({vqIconObject{regular ? IconFonts::regular(code) : IconFonts::solid(code), color}}, size);
}

void texts()
{
    Sheet s;
    s.add("VqText none", new VqText("Total des versements"));
    // Designated initializers must follow the declaration order of the options struct, or the code
    // does not compile.
    s.add("VqText textonly, 16 px, shadow", new VqText("Intérêts cumulés", {.style = VqTextStyles::textonly, .textColor = 0xFF448AFF, .textFontSize = 16, .textShadow = true}));
    const std::pair<const char*, VqTextStyles> presets[] = {
        {"settingtitle", VqTextStyles::settingtitle},
        {"settingline", VqTextStyles::settingline},
        {"settingdisableline", VqTextStyles::settingdisableline},
        {"settinglinenoborder", VqTextStyles::settinglinenoborder},
    };
    for (const auto& [name, style] : presets)
        s.add(QStringLiteral("VqText ") + name, new VqText(QStringLiteral("Réglages & options"), {.style = style}), 0xFFEEEEEE);
    const std::pair<const char*, VqTextStyles> drawers[] = {
        {"drawerlinenoborder", VqTextStyles::drawerlinenoborder},
        {"drawerlinesingleborder", VqTextStyles::drawerlinesingleborder},
        {"drawerlinewideborder", VqTextStyles::drawerlinewideborder},
    };
    for (const auto& [name, style] : drawers)
        s.add(QStringLiteral("VqText ") + name + " (on blue)", new VqText(QStringLiteral("Mes calculs"), {.style = style}), 0xFF2196F3);
    s.add("VqText neumorphicpositive / negative, 24 px bold", row({new VqText("Relief", {.style = VqTextStyles::neumorphicpositive, .textColor = 0xFFE0E0E0, .textFontSize = 24, .textFontWeight = 700}),
                                                                new VqText("Creux", {.style = VqTextStyles::neumorphicnegative, .textColor = 0xFFE0E0E0, .textFontSize = 24, .textFontWeight = 700})}),
          0xFFE0E0E0);
    s.add("VqText with icon, prefix, side texts, suffix",
          new VqText("3000.00", {.icon = OwnedWidget(icon(0xF51E, 0xFFFFC107, 16)), .prefix = OwnedWidget(new VqText("€", {.textColor = 0xFF646464})),
                                 .suffix = OwnedWidget(icon(0xF05A, 0xFF448AFF, 14)), .textAbove = "Versement initial",
                                 .textAfter = "par an", .textBefore = "env.", .textBelow = "montant en euros",
                                 .textFontSize = 14}));
    s.add("VqText multiLines, centred",
          new VqText("Un texte assez long pour passer sur plusieurs lignes : la largeur de la feuille ne suffit pas pour "
                     "le montrer sur une seule ligne, il passe donc à la ligne.",
                     {.multiLines = true, .textAlign = TextAlign::center, .textExpanded = true}));
    // The lambda is called at once so that the width can be fixed before the text is added.
    s.add("VqText one line, fades out in 150 px", [] {
        auto* t = new VqText("Un texte beaucoup trop long pour sa boîte", {.textExpanded = true});
        t->setFixedWidth(150);
        return t;
    }());
    s.add("VqText plain text: <b>x</b> & A & B", new VqText("<b>x</b> & A & B"));
    s.save("vqtext");

    Sheet v;
    v.add("velqText none", new velqText("Total des versements"));
    v.add("velqText textonly, shadow", new velqText("Texte seul", {.style = velqTextStyles::textonly, .textFontSize = 16, .textShadow = true}));
    const std::pair<const char*, velqTextStyles> vpresets[] = {
        {"settingtitle", velqTextStyles::settingtitle},
        {"settingline", velqTextStyles::settingline},
        {"settingdisableline", velqTextStyles::settingdisableline},
        {"settinglinenoborder", velqTextStyles::settinglinenoborder},
    };
    for (const auto& [name, style] : vpresets)
        v.add(QStringLiteral("velqText ") + name, new velqText("Réglages", {.style = style}), 0xFFEEEEEE);
    const std::pair<const char*, velqTextStyles> vdrawers[] = {
        {"drawerlinenoborder", velqTextStyles::drawerlinenoborder},
        {"drawerlinesingleborder", velqTextStyles::drawerlinesingleborder},
        {"drawerlinewideborder", velqTextStyles::drawerlinewideborder},
    };
    for (const auto& [name, style] : vdrawers)
        v.add(QStringLiteral("velqText ") + name + " (on blue)", new velqText("Mes calculs", {.style = style}), 0xFF2196F3);
    // Without widthExpanded the text keeps its own width, and the AlignHCenter given to add()
    // centres it in the sheet.
    v.add("velqText backColor amber, centre, not expanded", new velqText("Centré", {.backColor = 0xFFFFC107, .horizontalAlignment = MainAxisAlignment::center, .padding = {8, 4, 8, 4}, .widthExpanded = false}), 0, Qt::AlignHCenter);
    v.add("velqText icon + text after, right aligned main text",
          new velqText("1500.00", {.icon = OwnedWidget(icon(0xF073, 0xFF969696, 16, true)), .textAfter = "/an", .textAlign = TextAlign::right, .textFontSize = 14}));
    v.save("velqtext");
}

void painted()
{
    Sheet s;
    s.add("VqDrawLine fill, thickness 1, grey", new VqDrawLine(0xFF9E9E9E, 1));
    s.add("VqDrawLine dash, thickness 1", new VqDrawLine(0xFF000000, 1, {.lineStyle = vqLineStyles::dash}));
    s.add("VqDrawLine dash, thickness 3, dash 8 space 4, blue", new VqDrawLine(0xFF2196F3, 3, {.lineDashSpace = 4, .lineDashWidth = 8, .lineStyle = vqLineStyles::dash}));
    s.add("VqDrawLine fill, thickness 4, padding 20 left/right", new VqDrawLine(0xFFF44336, 4, {.padding = {20, 0, 20, 0}}));
    s.add("VqDrawLine vertical 10 x 40, fill and dash", row({new VqDrawLine(0xFF000000, 1, {.height = 40, .lineOrientation = vqOrientations::vertical}),
                                                             new VqDrawLine(0xFF000000, 2, {.height = 40, .lineOrientation = vqOrientations::vertical, .lineStyle = vqLineStyles::dash})}));
    s.add("VqDrawText (padding 10), on grey", new VqDrawText({10, 10, 10, 10}), 0xFFEEEEEE, Qt::AlignLeft);
    s.add("vqLegend: 7 items, 3 columns", [] {
        listCoupleDynamic<QRgb> items;
        // The seven colours line up with the seven labels by index. The last colour is fully
        // transparent, and its label marks the item as having no dot.
        const QRgb colors[] = {0xFFFFC107, 0xFF8BC34A, 0xFF2196F3, 0xFFF44336, 0xFF9E9E9E, 0xFFE040FB, 0x00000000};
        const char* labels[] = {"Versements", "Intérêts", "Bleu", "Rouge", "Gris", "Violet", "Transparent (pas de point)"};
        for (int i = 0; i < 7; ++i)
            items.add(labels[i], colors[i]);
        return new vqLegend(items, 3, true);
    }(), 0xFFFAFAFA);
    s.add("vqLegend: 2 items, 2 columns, in 120 px (labels cut with '.')", [] {
        listCoupleDynamic<QRgb> items;
        items.add("Versements cumulés", 0xFFFFC107);
        items.add("Intérêts cumulés", 0xFF8BC34A);
        auto* l = new vqLegend(items, 2, true);
        l->setFixedWidth(135);
        return l;
    }(), 0xFFFAFAFA, Qt::AlignLeft);
    s.save("painted");

    // Icons: the code points the program uses, solid then regular where the font has them.
    Sheet ic(0xFFFFFFFF, 520);
    // The list mixes hexadecimal and decimal literals; the label row prints each code point in
    // hexadecimal.
    const char32_t solid[] = {0xF073, 0xF06E, 0xF070, 0xF1EC, 0xF03A, 0xF51E, 0xF505, 0xF3CD, 0xF05A,
                              0xF0C0, 0xF017, 0xF201, 0xF271, 61534, 0xF071, 0xF057, 0xF142, 0xF078};
    auto* grid = new QWidget;
    auto* g = new QGridLayout(grid);
    int c = 0;
    // Each code point takes one grid column: the solid glyph in row 0, its label in row 1 and the
    // regular glyph in row 2.
    for (char32_t code : solid) {
        g->addWidget(icon(code, 0xFF3C3C3C, 24), 0, c);
        auto* lab = new QLabel(QString::number(uint(code), 16));
        QFont f = lab->font();
        f.setPixelSize(8);
        lab->setFont(f);
        g->addWidget(lab, 1, c, Qt::AlignHCenter);
        g->addWidget(icon(code, 0xFF448AFF, 24, true), 2, c);
        ++c;
    }
    ic.add("vqIcons 24 px: solid (top), regular (bottom; blank where the regular style lacks the glyph)", grid);
    // Both glyphs are drawn on one spot; by the caption, the first (the circle) is under the
    // second (the check).
    ic.add("vqIcons: two glyphs on one spot (circle under check), 40 px", new vqIcons({vqIconObject{IconFonts::solid(0xF111), 0xFF4CAF50}, vqIconObject{IconFonts::solid(0xF00C), 0xFFFFFFFF}}, 40));
    ic.add("vqIcons: object without icon draws nothing, 40 px", new vqIcons({vqIconObject{}}, 40), 0xFFEEEEEE, Qt::AlignLeft);
    ic.save("icons");

    // The gesture detector's feedback, frozen at a few moments of a tap.
    Sheet d;
    // Each call builds a padded text inside a detector fixed at 220 × 110, presses at (60, 40) and
    // freezes the ripple and fade at the given milliseconds before the sheet is shown.
    auto frozen = [](bool centre, int rippleMs, int fadeMs) {
        auto* child = new VqText("Appuyez ici", {.padding = {20, 20, 20, 20}});
        auto* det = new VqGestureDetector(child, {.centerEffect = centre});
        det->setFixedSize(220, 110);
        freeze(det, QPointF(60, 40), rippleMs, fadeMs);
        return det;
    };
    d.add("VqGestureDetector, centre effect: 200 ms and 500 ms after tap down", row({frozen(true, 200, 200), frozen(true, 500, 300)}), 0xFFFAFAFA);
    d.add("790 ms with centre effect; 600 ms without, at the tap point (60, 40)", row({frozen(true, 790, 300), frozen(false, 600, 300)}), 0xFFFAFAFA);
    // Small tap areas: the circle of 50 is not cut at their edges.
    auto* small = new QWidget;
    small->setFixedHeight(130);
    auto* smallRow = new QHBoxLayout(small);
    // The left margin of 50 and the spacing of 90 leave room around each small tap area for the
    // circle of 50 named above.
    smallRow->setContentsMargins(50, 0, 0, 0);
    smallRow->setSpacing(90);
    auto* image = new ImageButton(IconFonts::solid(0xF1EC), 0xFF448AFF, 24, [] {}, {.tooltip = "Calculer"});
    auto* text = new VqText("Une ligne", {.onTap = [] {}});
    auto* ink = new velqText("Encre", {.onTap = [] {}, .widthExpanded = false});
    for (QWidget* w : {static_cast<QWidget*>(image), static_cast<QWidget*>(text), static_cast<QWidget*>(ink)})
        smallRow->addWidget(w, 0, Qt::AlignVCenter);
    smallRow->addStretch();
    d.add("ImageButton 44 x 44; one-line VqText with onTap; velqText with onTap (its ink stays on it)", small, 0xFFFAFAFA);
    // These three freeze only in prepare, once the sheet is shown and focus is cleared. For the
    // two texts the detector is their child found by type, which the onTap option provides.
    d.prepare = [image, text, ink] {
        freeze(image, QPointF(22, 22), 500, 300);
        freeze(text->findChild<VqGestureDetector*>(), QPointF(20, 8), 300, 300);
        freeze(ink->findChild<VqGestureDetector*>(), QPointF(20, 8), 500, 300);
    };
    d.save("gesturedetector");
}

void buttons()
{
    Sheet s(0xFFFFFFFF, 480);
    // The third argument is the padding around the button. Padding 0, below, shows the elevation
    // drawn past it.
    s.add("VqIconButton default (pill), text \"OK\"", new VqIconButton(0xFF1976D2, [] {}, {8, 8, 8, 8}, {.text = "OK"}), 0, Qt::AlignLeft);
    s.add("VqIconButton left + right: a split pill",
          row({new VqIconButton(0xFF4CAF50, [] {}, {8, 8, 0, 8}, {.roundCorners = cornersPositions::left, .text = "J'accepte"}),
               new VqIconButton(0xFFF44336, [] {}, {0, 8, 8, 8}, {.roundCorners = cornersPositions::right, .text = "Je refuse"})}, 0));
    s.add("VqIconButton none / topleft / radius 3 height 30 / empty text",
          row({new VqIconButton(0xFF448AFF, [] {}, {8, 8, 8, 8}, {.roundCorners = cornersPositions::none, .text = "Carré"}),
               new VqIconButton(0xFF448AFF, [] {}, {8, 8, 8, 8}, {.roundCorners = cornersPositions::topleft, .text = "Coin"}),
               new VqIconButton(0xFF1976D2, [] {}, {8, 8, 8, 8}, {.borderRadius = 3, .height = 30, .text = "OK"}),
               new VqIconButton(0xFF9E9E9E, [] {}, {8, 8, 8, 8}, {})}, 0));
    auto* unpadded = row({new VqIconButton(0xFF1976D2, [] {}, {}, {.text = "Sans marge"}),
                          new VqIconButton(0xFF4CAF50, [] {}, {}, {.roundCorners = cornersPositions::none, .text = "Carré"})}, 24);
    // The 12 px margins give that elevation room inside the row.
    unpadded->layout()->setContentsMargins(12, 12, 12, 12);
    s.add("VqIconButton with padding 0: the elevation is drawn past the button", unpadded);
    s.add("VqIconButton with a child", new VqIconButton(0xFFFF5722, [] {}, {8, 8, 8, 8}, {.child = OwnedWidget(icon(0xF1EC, 0xFFFFFFFF, 20))}), 0, Qt::AlignLeft);
    s.add("ImageButton 24 px (tooltip \"Calculer\"), ImageButton regular 18 px",
          row({new ImageButton(IconFonts::solid(0xF1EC), 0xFF448AFF, 24, [] {}, {.tooltip = "Calculer"}),
               new ImageButton(IconFonts::regular(0xF073), 0xFF646464, 18, [] {})}));
    s.add("velqCheckImage checked / not checked", row({new velqCheckImage(true, [](bool) {}), new velqCheckImage(false, [](bool) {})}));
    s.add("ImageFlatButton (on blue)", row({new ImageFlatButton(IconFonts::solid(0xF1EC), 0xFFFFFFFF, [] {}, "Calculatrice"),
                                           new ImageFlatButton(IconFonts::solid(0xF03A), 0xFFFFFFFF, [] {}, "Mes calculs")}),
          0xFF2196F3);
    s.save("buttons");

    Sheet c(0xFFF5F5F5, 680);
    c.add("VqCircleChar: \"\", \"Plan épargne\", \"A\", \"12 mois\" (margin 10, 10, 10, 20)",
          row({new VqCircleChar([] {}, [] {}, {10, 10, 10, 20}, ""), new VqCircleChar([] {}, [] {}, {10, 10, 10, 20}, "Plan épargne"),
               new VqCircleChar([] {}, [] {}, {10, 10, 10, 20}, "A"), new VqCircleChar([] {}, [] {}, {10, 10, 10, 20}, "12 mois")}, 0));
    // A zero margin except the bottom shows the shadow drawn beyond the widget, so the row gets
    // margins of its own.
    auto* tight = row({new VqCircleChar([] {}, [] {}, {0, 0, 0, 20}, "Plan épargne"),
                       new VqCircleChar([] {}, [] {}, {0, 0, 0, 20}, "A")}, 24);
    tight->layout()->setContentsMargins(16, 16, 16, 0);
    c.add("VqCircleChar with the callers' margin (0, 0, 0, 20): the shadow goes on past the widget", tight);
    c.save("circlechar");
}

// One component in a window of its own, with a part focused or hovered, grabbed.
struct Shot {
    // The caption is drawn above the image when keyboard() lays out the shots.
    QString caption;
    QImage image;
};

// The window lives on the stack and owns the component once the layout takes it, so the component
// is destroyed on return and only the grabbed image is kept.
Shot shoot(const QString& caption, QWidget* component, QRgb background, const std::function<void(QWidget*)>& state)
{
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(background));
    window.setPalette(pal);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(36, 36, 36, 36);
    layout->addWidget(component, 0, Qt::AlignCenter);
    // The window takes the component's size plus 36 px on each side.
    window.resize(window.sizeHint());
    window.show();
    // The window is activated so that a focus set by `state` is shown as active.
    window.activateWindow();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    // Focus is cleared before `state` runs, for the same reason as in the sheets.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    if (state)
        state(component);
    QApplication::processEvents();
    // The grab is turned into an image here, before the window and the component go away.
    return {caption, window.grab().toImage()};
}

// The keyboard focus of each tappable component (focus and hover of the raised button too),
// one picture.
void keyboard()
{
    // Returns a state setter. A null part focuses the component itself; otherwise the child with
    // that object name (such as "tapArea" or "disc") is focused. TabFocusReason gives the
    // keyboard-focus look.
    auto focusOn = [](const char* part) {
        return [part](QWidget* component) {
            QWidget* target = part ? component->findChild<QWidget*>(QString::fromLatin1(part)) : component;
            target->setFocus(Qt::TabFocusReason);
        };
    };
    // A fresh button is built for each shot, because shoot() destroys the component it is given.
    auto raised = [] { return new VqIconButton(0xFF1976D2, [] {}, {}, {.text = "OK"}); };
    const QRgb blue = 0xFF2196F3, white = 0xFFFFFFFF, grey = 0xFFEEEEEE;
    std::vector<std::vector<Shot>> rows;
    rows.push_back({
        shoot("VqIconButton at rest (no padding)", raised(), white, {}),
        shoot("focus", raised(), white, focusOn(nullptr)),
        shoot("hover", raised(), white,
              [](QWidget* b) {
                  // The hover is sent to the button's centre, with local, global and old positions
                  // all at that point.
                  const QPointF p(b->width() / 2.0, b->height() / 2.0);
                  QHoverEvent hover(QEvent::HoverMove, p, b->mapToGlobal(p), p);
                  QApplication::sendEvent(b, &hover);
              }),
        shoot("pressed", raised(), white, [](QWidget* b) { static_cast<VqIconButton*>(b)->setDown(true); }),
    });
    auto flat = [] { return new ImageFlatButton(IconFonts::solid(0xF03A), 0xFFFFFFFF, [] {}, "Mes calculs"); };
    rows.push_back({
        shoot("ImageFlatButton at rest", flat(), blue, {}),
        shoot("focus", flat(), blue, focusOn(nullptr)),
        shoot("ImageButton focus", new ImageButton(IconFonts::solid(0xF1EC), 0xFF448AFF, 24, [] {}, {.tooltip = "Calculer"}),
              white, focusOn(nullptr)),
        shoot("velqCheckImage focus", new velqCheckImage(true, [](bool) {}), white, focusOn(nullptr)),
    });
    rows.push_back({
        shoot("VqText settingline, onTap: focus", new VqText("Réglages", {.onTap = [] {}, .style = VqTextStyles::settingline}),
              grey, focusOn("tapArea")),
        shoot("velqText drawerline, onTap: focus",
              new velqText("Mes calculs", {.onTap = [] {}, .style = velqTextStyles::drawerlinesingleborder}), blue,
              focusOn("tapArea")),
        shoot("VqGestureDetector focus", new VqGestureDetector(new VqText("Suivant"), {.onTap = [] {}}), white,
              focusOn(nullptr)),
    });
    rows.push_back({
        shoot("VqCircleChar focus (margin 0, 0, 0, 20)", new VqCircleChar([] {}, [] {}, {0, 0, 0, 20}, "Plan épargne"),
              0xFFF5F5F5, focusOn("disc")),
    });

    // Each cell is as wide as the wider of its image and its caption. A row is gap + Σ(cell +
    // gap), and each row adds a 16 px caption band, its tallest image and a gap.
    const int gap = 10, caption = 16;
    QFont f = QApplication::font();
    f.setPixelSize(10);
    const QFontMetrics metrics(f);
    auto cellWidth = [&](const Shot& shot) {
        return std::max(shot.image.width(), metrics.horizontalAdvance(shot.caption));
    };
    // This measuring pass and the drawing pass below use the same formulas and must stay in step,
    // or shots are cut off at the edge.
    int width = 0, height = gap;
    for (const auto& r : rows) {
        int w = gap, h = 0;
        for (const Shot& shot : r) {
            w += cellWidth(shot) + gap;
            h = std::max(h, shot.image.height());
        }
        width = std::max(width, w);
        height += caption + h + gap;
    }
    QImage out(width, height, QImage::Format_ARGB32);
    out.fill(0xFFFFFFFF);
    QPainter painter(&out);
    painter.setFont(f);
    painter.setPen(QColor(0x88, 0x88, 0x88));
    int y = gap;
    for (const auto& r : rows) {
        int x = gap, h = 0;
        for (const Shot& shot : r) {
            // The caption is drawn at y + 11, inside the 16 px band above its image.
            painter.drawText(QPointF(x, y + 11), shot.caption);
            painter.drawImage(QPoint(x, y + caption), shot.image);
            x += cellWidth(shot) + gap;
            h = std::max(h, shot.image.height());
        }
        y += caption + h + gap;
    }
    // The painter is ended before the image is saved.
    painter.end();
    const QString path = QDir(outDir).filePath(QStringLiteral("keyboard.png"));
    if (!out.save(path)) {
        std::fprintf(stderr, "gallery: cannot write %s\n", qPrintable(path));
        ++failures;
    }
}

} // namespace

// The containers and the window chrome (gallery_containers.cpp).
void containersGallery(const QString& outDir, int& failures);

int main(int argc, char** argv)
{
    // The platform has to be set before QApplication is built; offscreen lets the gallery run
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The first argument, when given, names the output folder; otherwise the compiled-in folder is
    // used, and it is created if missing.
    outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(BRIMVALE_GALLERY_DIR);
    QDir().mkpath(outDir);
    // A failed initKit only prints a message, and the gallery still runs; it does not count as a
    // failure.
    if (!initKit(QStringLiteral(BRIMVALE_DATA_DIR)))
        std::fprintf(stderr, "gallery: icon fonts missing in %s/fonts (run scripts/fonts.sh)\n", BRIMVALE_DATA_DIR);
    texts();
    painted();
    buttons();
    keyboard();
    // The input and container galleries write to the same folder and add to the same failure
    // count.
    inputsGallery(outDir, failures);
    containersGallery(outDir, failures);
    std::printf("gallery: PNG files in %s\n", qPrintable(outDir));
    // The exit code is 1 when any PNG could not be written.
    return failures ? 1 : 0;
}
