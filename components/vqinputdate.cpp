/*
 * Implements the date field: DateFace is a button that shows the formatted date followed by a
 * calendar glyph, and VqInputDate places it in the input-field frame. A tap on the face or the
 * frame, Return, Enter or the button's own keys all lead to onTap. onTap sets the focus flag and
 * starts runPicker as a detached coroutine. runPicker shows a wheel sheet on iOS or a date dialog
 * elsewhere, and marks the picker open while it waits. It hands the answer to choose, which stores
 * the date, redraws through apply and reports the date through onChanged.
 */
#include "components/vqinputdate.h"

#include "components/datepicker.h"
#include "components/iconfont.h"
#include "core/async.h"
#include "core/device.h"
#include "core/culture.h"
#include "core/dateformat.h"
#include "core/translations.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <cmath>

namespace varnhold {

namespace {

// One-character string made from the glyph's code point, drawn with glyphFont.
QString glyphText()
{
    const char32_t code = VqInputDate::glyphCode;
    return QString::fromUcs4(&code, 1);
}

QFont glyphFont()
{
    return IconFonts::font(IconFonts::regular(VqInputDate::glyphCode), int(VqInputDate::glyphSize));
}

QDateTime toQDateTime(const LocalDateTime& t)
{
    // Copies each field as it is; a date with an out-of-range field gives an invalid QDateTime.
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second, t.millisecond));
}

LocalDateTime fromQDateTime(const QDateTime& t)
{
    const QDate d = t.date();
    const QTime h = t.time();
    return LocalDateTime{.year = d.year(), .month = d.month(), .day = d.day(), .hour = h.hour(),
                         .minute = h.minute(), .second = h.second(), .millisecond = h.msec()};
}

} // namespace

DateFace::DateFace(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Width is the text plus the glyph, each rounded up; height is at least the glyph box. For
// example, a text height of 17.3 rounds to 18 and is raised to 20.
QSize DateFace::sizeHint() const
{
    const QFont font = fontFor(velqInputUtils::getThemeTextStyle());
    const QFontMetricsF text(font);
    const QFontMetricsF glyph(glyphFont());
    const double w = std::ceil(text.horizontalAdvance(this->text())) + std::ceil(glyph.horizontalAdvance(glyphText()));
    const double h = std::max(std::ceil(text.height()), VqInputDate::glyphBoxHeight);
    return QSize(int(w), int(h));
}

QSize DateFace::minimumSizeHint() const
{
    // A zero width lets the layout shrink the face, and paintEvent then elides the text.
    return QSize(0, sizeHint().height());
}

void DateFace::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const TextLook look = velqInputUtils::getThemeTextStyle();
    const QFont font = fontFor(look);
    const QFontMetricsF metrics(font);
    const double glyphW = std::ceil(QFontMetricsF(glyphFont()).horizontalAdvance(glyphText()));
    // The text keeps its own width but gives up room to the glyph. For example, at a width of 100,
    // a glyph of 14 and a text of 120, textW is 86 and the text is elided.
    const double textW = std::min(std::ceil(metrics.horizontalAdvance(text())), std::max(0.0, width() - glyphW));
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(look.color));
    painter.drawText(QRectF(0, 0, textW, std::ceil(metrics.height())), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     metrics.elidedText(text(), Qt::ElideRight, textW));
    painter.setFont(glyphFont());
    painter.setPen(QColor::fromRgba(VqInputDate::glyphColor));
    // The glyph follows the text directly at x = textW, not at the right edge.
    painter.drawText(QRectF(textW, 0, glyphW, VqInputDate::glyphBoxHeight), Qt::AlignCenter, glyphText());
}

void DateFace::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        if (!event->isAutoRepeat()) // one picker per press, however long the key is held
            click();
        return;
    }
    // Other keys, Space among them, keep the button's own handling.
    QAbstractButton::keyPressEvent(event);
}

QDate VqInputDate::initialPickerDate(const std::optional<LocalDateTime>& date)
{
    const QDate day = date ? QDate(date->year, date->month, date->day) : QDate::currentDate();
    // A stored date with impossible fields, such as month 0, opens the picker on today.
    if (!day.isValid())
        return QDate::currentDate();
    return std::clamp(day, firstDate(), lastDate());
}

QLocale VqInputDate::pickerLocale()
{
    const QString language = lingua().locale().languageCode;
    // Only the part before any '.' or '@' is kept. For example, "DE.UTF-8" gives "DE", and a
    // language of "de" then gives the locale "de_DE".
    const QString country = Culture::coutryCode().section(u'.', 0, 0).section(u'@', 0, 0);
    return QLocale(country.isEmpty() ? language : language + u'_' + country);
}


VqInputDate::VqInputDate(const Props& props, QWidget* parent)
    : VqInputField(props.decorationType, props.labelText, parent)
    , m_props(withRequiredCallbacks(props, "VqInputDate"))
{
    m_face = new DateFace;
    m_face->setObjectName(QStringLiteral("face"));
    connect(m_face, &QAbstractButton::clicked, this, [this] { onTap(); });
    watchPart(m_face, [this](bool focusIn, Qt::FocusReason reason) { onFaceFocus(focusIn, reason); });
    frame()->setContent(m_face);
    frame()->setOnTap([this] { onTap(); });
    // Runs last, so that the face exists and is in the frame before the props are shown.
    apply();
}

void VqInputDate::setProps(const Props& props)
{
    m_props = withRequiredCallbacks(props, "VqInputDate");
    apply();
}

QString VqInputDate::text() const
{
    return m_face->text();
}

void VqInputDate::apply()
{
    // Cleared here, so focus changes after construction can set the form's flag.
    m_firstBuild = false;
    m_focus.follow(m_face, m_props.hasFocus);
    takeLabelAndPreset(m_props.labelText, m_props.decorationType);
    setErrorText(std::nullopt); // the date field never shows an error text
    m_face->setText(Date::getLocalString(m_props.date));
    setAccessibleTexts(m_face, m_props.labelText, m_face->text());
    // The size hint depends on the text, so the layout has to ask again.
    m_face->updateGeometry();
    m_face->update();
    drawOwnFrame();
}

// Marked focused while the form's flag is set and the keyboard is on the face or in its
// picker: after Tab has left for a control outside the form, no two controls look focused.
void VqInputDate::drawOwnFrame()
{
    const bool keyboardHere = editorHoldsFocus(m_face) || m_pickerOpen;
    drawFrame(m_props.hasFocus && keyboardHere, false, m_props.padding, velqInputUtils::getThemeTextStyle());
}

void VqInputDate::setPickerOpen(bool open)
{
    m_pickerOpen = open;
    // The frame's focused look depends on m_pickerOpen, so it is redrawn at once.
    drawOwnFrame();
}

void VqInputDate::setFocusFlag()
{
    m_focus.take(m_props.hasFocus, m_props.onFocusedChange);
    apply();
}

void VqInputDate::onFaceFocus(bool focusIn, Qt::FocusReason reason)
{
    // Before the first apply, and for focus changes that do not set the flag, only the frame is
    // redrawn.
    if (!m_firstBuild && TapFocus::setsFlag(focusIn, reason, m_props.hasFocus))
        setFocusFlag();
    else
        drawOwnFrame();
}

void VqInputDate::onTap()
{
    // The flag is set before the face takes the keyboard, so the frame shows focused while the
    // picker opens.
    setFocusFlag();
    if (!m_face->hasFocus())
        m_face->setFocus(Qt::MouseFocusReason);
    startDetached(runPicker(QPointer<VqInputDate>(this)), QStringLiteral("choosing a date"));
}

void VqInputDate::choose(const LocalDateTime& date)
{
    m_props.date = date;
    apply();
    // A copy, so the callable stays alive if the callback replaces m_props through setProps; apply
    // runs first so the new date already shows.
    const auto onChanged = m_props.onChanged;
    onChanged(date);
}

QCoro::Task<> VqInputDate::runPicker(QPointer<VqInputDate> self)
{
    // The field may be gone when the picker answers: its answer is then dropped.
    const std::shared_ptr<DatePicker> picker = DatePicker::current();
    QPointer<QWidget> context(self.data());
    if (Device::isIOS()) {
        const QDateTime start = self->m_pending  ? toQDateTime(*self->m_pending)
                                : self->m_props.date ? toQDateTime(*self->m_props.date)
                                                     : QDateTime::currentDateTime();
        // Each turn of the wheel is kept in m_pending; only a confirmed sheet commits it.
        std::function<void(const QDateTime&)> onTurn = [self](const QDateTime& t) {
            if (self)
                self->m_pending = fromQDateTime(t);
        };
        self->setPickerOpen(true);
        QCoro::Task<bool> sheet = picker->showWheelSheet(context, start, std::move(onTurn));
        const bool ok = co_await std::move(sheet);
        if (self)
            self->setPickerOpen(false);
        // A cancelled sheet leaves m_pending set, so the next sheet starts where the wheel was
        // left.
        if (!self || !ok || !self->m_pending)
            co_return;
        const LocalDateTime chosen = *self->m_pending;
        self->m_pending.reset();
        self->choose(chosen);
        co_return;
    }
    const DatePickerRequest request{
        .initialDate = initialPickerDate(self->m_props.date),
        .firstDate = firstDate(),
        .lastDate = lastDate(),
        .locale = pickerLocale(),
    };
    self->setPickerOpen(true);
    QCoro::Task<std::optional<QDate>> dialog = picker->showDatePicker(context, request);
    const std::optional<QDate> picked = co_await std::move(dialog);
    if (self)
        self->setPickerOpen(false);
    // The dialog gives only a day; the time fields of the LocalDateTime are left at their
    // defaults.
    if (!self || !picked || !picked->isValid())
        co_return;
    self->choose(LocalDateTime{.year = picked->year(), .month = picked->month(), .day = picked->day()});
}

} // namespace varnhold
