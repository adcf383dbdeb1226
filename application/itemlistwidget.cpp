#include "application/itemlistwidget.h"

#include "application/itemlistview.h"
#include "application/notchedbar.h"
#include "application/showitemedit.h"
#include "components/busyindicator.h"
#include "components/calculatorfab.h"
#include "components/dialogs.h"
#include "components/kittoolbutton.h"
#include "components/vqbuttonbar.h"
#include "components/vqsnackbar.h"
#include "components/vqtext.h"
#include "core/async.h"
#include "core/device.h"
#include "core/storage/sqlite.h"
#include "core/translations.h"

#include <QDir>
#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>
#include <qcoro/qcorosignal.h>

namespace brimvale {

using namespace varnhold;

namespace {

constexpr char32_t kAddGlyph = 0xF067;       // a plus
constexpr char32_t kAddCircleGlyph = 0xF055; // a plus in a disc
constexpr double kFabMargin = 16;            // from the bar's end to the button
constexpr double kNotchMargin = 4;

QString ajout() { return QStringLiteral("Ajout"); }

QString loadingText()
{
    return lingua().commontext(QStringLiteral("list.loading"), QStringLiteral("Chargement des calculs…"));
}

} // namespace

// Where the rows stand when they could not be read: a bold line, then the storage layer's
// error, the file, and that nothing was changed. Paths wrap anywhere.
class ListNotice final : public QWidget {
public:
    explicit ListNotice(QWidget* parent) : QWidget(parent) { setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding); }
    void setLines(const QString& title, const QStringList& lines)
    {
        m_title = title;
        m_lines = lines;
        setAccessibleName(title);
        setAccessibleDescription(lines.join(u'\n'));
        update();
    }
    QString text() const { return (QStringList{m_title} + m_lines).join(u'\n'); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QRectF area = QRectF(rect()).adjusted(16, 0, -16, 0);
        // Words wrap; a path (which has no blanks to wrap at) wraps anywhere.
        auto flagsOf = [](const QString& text) {
            return int(Qt::AlignHCenter | Qt::TextWordWrap) |
                   (text.contains(u'/') || text.contains(u'\\') ? int(Qt::TextWrapAnywhere) : 0);
        };
        QFont title = font();
        title.setPixelSize(18);
        title.setWeight(QFont::Bold);
        QFont body = font();
        body.setPixelSize(13);
        // Measured first, so that the block sits in the middle.
        auto heightOf = [&](const QFont& f, const QString& text) {
            return QFontMetricsF(f).boundingRect(QRectF(0, 0, area.width(), 1e6), flagsOf(text), text).height();
        };
        double total = heightOf(title, m_title) + 12;
        for (const QString& line : m_lines)
            total += heightOf(body, line) + 8;
        double y = std::max(0.0, (height() - total) / 2);
        p.setPen(QColor::fromRgba(0xDDF44336)); // red
        p.setFont(title);
        const double h = heightOf(title, m_title);
        p.drawText(QRectF(area.left(), y, area.width(), h), flagsOf(m_title), m_title);
        y += h + 12;
        p.setPen(QColor::fromRgba(0xDD000000));
        p.setFont(body);
        for (const QString& line : m_lines) {
            const double lh = heightOf(body, line);
            p.drawText(QRectF(area.left(), y, area.width(), lh), flagsOf(line), line);
            y += lh + 8;
        }
    }

private:
    QString m_title;
    QStringList m_lines;
};

namespace {

std::vector<VqButtonBarItem> barItems()
{
    return {{.key = QStringLiteral("edit"), .text = lingua().text(QStringLiteral("pages.list.menus.edit")),
             .icon = listEditIcon(), .type = VqButtonBarItemTypes::iconbutton},
            {.key = QStringLiteral("delete"), .text = lingua().text(QStringLiteral("pages.list.menus.delete")),
             .icon = listDeleteIcon(), .type = VqButtonBarItemTypes::iconbutton},
            {.key = QStringLiteral("divider"), .text = {}, .icon = {}, .type = VqButtonBarItemTypes::divider}};
}

} // namespace

ItemListWidget::ItemListWidget(ItemListParams params, QWidget* parent)
    : QWidget(parent), m_state(new ItemListWidgetState(this))
{
    setObjectName(QStringLiteral("itemListWidget"));
    // The first load goes to the storage worker before the widgets are made: it reads while
    // they are built instead of after. Nothing is shown yet, so no refresh is owed.
    m_state->build(std::move(params));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);

    m_list = new ItemListView(m_state, this);
    m_list->setObjectName(QStringLiteral("list"));
    grid->addWidget(m_list, 0, 0);

    // No rows: a big add button and the hint under it.
    m_emptyHint = new QWidget(this);
    m_emptyHint->setObjectName(QStringLiteral("emptyHint"));
    auto* column = new QVBoxLayout(m_emptyHint);
    column->addStretch();
    auto* add = new KitToolButton(m_emptyHint);
    add->setObjectName(QStringLiteral("emptyAdd"));
    add->setLook(IconFonts::solid(kAddCircleGlyph), 0x28000000, 120, 0, ajout());
    connect(add, &QToolButton::clicked, this,
            [this] { startDetached(m_state->_edit(), QStringLiteral("ItemListWidgetState._edit")); });
    column->addWidget(add, 0, Qt::AlignHCenter);
    auto* hint = new VqText(QStringLiteral("Cliquez sur le bouton + pour\najouter un calcul"),
                            {.multiLines = true,
                             .textAlign = TextAlign::center,
                             .textColor = 0x28000000,
                             .textFontSize = 18,
                             .textFontWeight = 700});
    hint->setObjectName(QStringLiteral("emptyText"));
    column->addWidget(hint, 0, Qt::AlignHCenter);
    column->addStretch();
    grid->addWidget(m_emptyHint, 0, 0);

    // The first load: not yet "no rows", so no invitation to add one.
    m_loading = new QWidget(this);
    m_loading->setObjectName(QStringLiteral("loading"));
    auto* loadingColumn = new QVBoxLayout(m_loading);
    loadingColumn->addStretch();
    loadingColumn->addWidget(new CircularProgressIndicator(BusyIndicator::desktopStroke, 0x61000000, m_loading), 0,
                             Qt::AlignHCenter);
    auto* loadingLabel = new VqText(loadingText(), {.multiLines = true,
                                                    .textAlign = TextAlign::center,
                                                    .textColor = 0x61000000,
                                                    .textFontSize = 16,
                                                    .textFontWeight = 400});
    loadingLabel->setObjectName(QStringLiteral("loadingText"));
    loadingColumn->addSpacing(12);
    loadingColumn->addWidget(loadingLabel, 0, Qt::AlignHCenter);
    loadingColumn->addStretch();
    grid->addWidget(m_loading, 0, 0);

    m_failure = new ListNotice(this);
    m_failure->setObjectName(QStringLiteral("loadFailure"));
    grid->addWidget(m_failure, 0, 0);

    // Over the rows while they load; clicks go through on the desktop.
    m_busy = busyIndicator(false, this);
    m_busy->setObjectName(QStringLiteral("busy"));
    // On the desktop nothing but the spinner shows, so the overlay is only its size: its
    // showing and hiding then repaint that much, not the rows and the bar's shadow.
    grid->addWidget(m_busy, 0, 0, Device::isDesktop() ? Qt::AlignCenter : Qt::Alignment());

    auto* bottom = new NotchedBar(
        new VqButtonBar(barItems(), [this](const QString& key) { m_state->_actions(key, m_state->current()); }),
        CalculatorFab::side, kFabMargin, kNotchMargin, this);
    bottom->onPlaced = [this] { placeAdd(); };
    m_bottom = bottom;
    m_bottom->setObjectName(QStringLiteral("bottomBar"));
    grid->addWidget(m_bottom, 1, 0);

    auto* fab = new CalculatorFab(this);
    fab->setObjectName(QStringLiteral("add"));
    fab->setProps(kAddGlyph, ajout());
    connect(fab, &QAbstractButton::clicked, this,
            [this] { startDetached(m_state->_edit(), QStringLiteral("ItemListWidgetState._edit")); });
    m_add = fab;
    // The rows stop above the button, whose top half stands over the list: with anything
    // stacked over it, the viewport would repaint whole at each scroll step instead of
    // moving its pixels. Set once: a change of the margins lays the list out again.
    m_list->setViewportMargins(0, 0, 0, int(std::ceil(CalculatorFab::side / 2)));

    // Tab: the rows, the bar's buttons, then the add button.
    setTabOrder(m_list, m_bottom);
    setTabOrder(m_bottom, m_add);

    QPointer<ItemListWidget> self(this);
    m_state->refresh = [self] {
        if (self)
            self->refresh();
    };
    m_state->confirmDelete = [self](QString message, QString title) -> QCoro::Task<bool> {
        return ItemListWidget::confirm(self, std::move(message), std::move(title));
    };
    m_state->showItemEdit = [self](int64_t id) -> QCoro::Task<ItemEditOutcome> {
        return ItemListWidget::edit(self, id);
    };
    m_state->showDeletionSnackBar = [self](QString text) {
        if (self)
            SnackBarHost::of(self)->showSnackBar(
                std::make_unique<VqSnackBar>(VqSnackBarStyles::deletion, VqSnackBar::Props{.text = text}));
    };
    m_state->scrollToIndex = [self](int index) -> QCoro::Task<void> { return ItemListWidget::scrollTo(self, index); };
    m_state->showSaveError = [self] {
        if (self)
            SnackBarHost::of(self)->showSnackBar(std::make_unique<VqSnackBar>(
                VqSnackBarStyles::error1,
                VqSnackBar::Props{.text = lingua().commontext(QStringLiteral("errors.save"),
                                                              QStringLiteral("Le calcul n'a pas pu être enregistré"))}));
    };

    refresh();
}

ItemListWidget::~ItemListWidget() = default;

void ItemListWidget::setProps(ItemListParams params)
{
    const int64_t before = m_state->params().id;
    m_state->build(std::move(params));
    if (m_state->params().id != before)
        m_list->refreshRows();
}

void ItemListWidget::refresh()
{
    const bool empty = m_state->rows().empty();
    const bool loading = empty && m_state->loadingFirst();
    const bool failed = empty && m_state->loadFailed() && !m_state->busy();
    m_list->setVisible(!empty);
    m_loading->setVisible(loading);
    m_failure->setVisible(failed);
    m_emptyHint->setVisible(empty && !loading && !failed);
    if (failed)
        m_failure->setLines(
            lingua().commontext(QStringLiteral("list.loadfailed"), QStringLiteral("Les calculs enregistrés n'ont pas pu être lus")),
            {m_state->loadError(),
             lingua().commontext(QStringLiteral("list.file"), QStringLiteral("Fichier :")) + u' ' +
                 QDir::toNativeSeparators(sqlite::dbPath),
             lingua().commontext(QStringLiteral("list.nothingchanged"), QStringLiteral("Rien n'a été modifié."))});
    static_cast<BusyIndicator*>(m_busy)->setProps(m_state->busy() && !loading);
    if (m_state->busy())
        m_busy->raise();
    m_list->refreshRows();
    placeAdd();
}

void ItemListWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeAdd();
}

// Docked at the end of the bar, its centre on the bar's top edge, in the bar's notch.
void ItemListWidget::placeAdd()
{
    if (!m_add)
        return;
    m_add->move(m_bottom->pos() + static_cast<NotchedBar*>(m_bottom)->fabTopLeft());
    m_add->raise();
}


void ItemListWidget::setScrollDuration(int ms) { m_scrollMs = ms; }

QCoro::Task<bool> ItemListWidget::confirm(QPointer<ItemListWidget> self, QString message, QString title)
{
    if (!self)
        co_return false;
    const dialogReturn answer = co_await Dialogs::showConfirm(self, std::move(message), std::move(title));
    co_return answer.ok();
}

QCoro::Task<ItemEditOutcome> ItemListWidget::edit(QPointer<ItemListWidget> self, int64_t id)
{
    if (!self)
        co_return ItemEditOutcome{};
    const ModalFormReturn outcome = co_await ShowItemEdit(self, id);
    co_return ItemEditOutcome{.ok = outcome.ok(), .id = outcome.id};
}

// Brings the row's top to the list's top in one second, unless some of it is on screen.
QCoro::Task<void> ItemListWidget::scrollTo(QPointer<ItemListWidget> self, int index)
{
    if (!self || self->m_list->intersectsViewport(index))
        co_return;
    QScrollBar* bar = self->m_list->verticalScrollBar();
    const int target = std::clamp(self->m_list->rowTop(index), bar->minimum(), bar->maximum());
    if (self->m_scrollMs <= 0) {
        bar->setValue(target);
        co_return;
    }
    auto* animation = new QPropertyAnimation(bar, "value", self);
    animation->setDuration(self->m_scrollMs);
    animation->setEasingCurve(QEasingCurve::InOutCubic);
    animation->setStartValue(bar->value());
    animation->setEndValue(target);
    animation->start();
    // Deleted here, not by the animation itself: the wait must see the end first.
    co_await qCoro(animation, &QAbstractAnimation::finished);
    animation->deleteLater();
}

} // namespace brimvale
