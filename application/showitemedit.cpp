#include "application/showitemedit.h"

#include "application/applog.h"
#include "application/itemedit.h"
#include "application/itemeditwidget.h"
#include "components/custommodalform.h"
#include "components/vqsnackbar.h"
#include "core/async.h"
#include "core/storage/dberror.h"
#include "core/translations.h"
#include "core/ui/navigator.h"

#include <QKeyEvent>
#include <QPointer>
#include <stdexcept>

namespace brimvale {

using namespace varnhold;

namespace {

// What the open form and its result handler share; the handler runs unawaited, so it
// holds the session, not the frame of ShowItemEdit.
struct EditSession {
    explicit EditSession(int64_t id) : edit(id) {}
    ItemEdit edit;
    ModalFormReturn outcome{};
    RouteHandle route;
    QPointer<CustomModalForm> form;
    QPointer<ItemEditWidget> body;
};

QCoro::Task<void> handleResult(std::shared_ptr<EditSession> s, ModalFormReturn tapped)
{
    if (tapped.result != ModalFormActionResults::ok) {
        tapped.id = -1;
        s->outcome = tapped;
        s->route.close();
        co_return;
    }
    s->edit.validation = true;
    if (!s->edit.checkData()) {
        if (s->body)
            s->body->refreshFields();
        co_return;
    }
    // While the save runs the form's buttons and close icon do nothing: a second "Ok"
    // must not insert the row twice, nor a close drop the form under the save.
    if (s->form)
        s->form->setBusy(true);
    std::optional<int64_t> saved;
    std::exception_ptr error;
    try {
        saved = co_await s->edit.save();
    } catch (...) {
        error = std::current_exception();
        logFailure(QStringLiteral("Saving the calculation"), describe(error));
    }
    if (s->form)
        s->form->setBusy(false);
    if (!saved) {
        // The form stays with what was typed, so nothing is lost.
        showSaveError(s->form, error);
        co_return;
    }
    tapped.id = *saved;
    s->outcome = tapped;
    s->route.close();
}

// The form's keys, once no field inside has taken them: Escape is its "Annuler" (the
// barrier ignores taps, so the navigator would swallow it), Return its "Ok". The single-line
// fields leave Return to the form; the comment keeps it for its new lines, and the buttons
// for their own press.
class FormKeys : public QObject {
public:
    FormKeys(QObject* parent, std::function<void()> cancel, std::function<void()> ok)
        : QObject(parent), m_cancel(std::move(cancel)), m_ok(std::move(ok))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
                key->accept();
                m_cancel();
                return true;
            }
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
                key->accept();
                m_ok();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_cancel;
    std::function<void()> m_ok;
};

} // namespace

QString saveErrorText(const std::exception_ptr& error)
{
    QString text = lingua().commontext(QStringLiteral("errors.save"), QStringLiteral("Le calcul n'a pas pu être enregistré"));
    int code = 0;
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const DbError& e) {
        code = e.resultCode() & 0xff;
    } catch (...) {
    }
    // SQLite's primary result codes the user can act on; the details go to the standard error.
    constexpr int kBusy = 5, kLocked = 6, kFull = 13;
    QString cause;
    if (code == kBusy || code == kLocked)
        cause = lingua().commontext(QStringLiteral("startup.reasons.locked"),
                                    QStringLiteral("La base de données est verrouillée par un autre programme."));
    else if (code == kFull)
        cause = lingua().commontext(QStringLiteral("errors.full"), QStringLiteral("Le disque est plein."));
    return cause.isEmpty() ? text : text + QStringLiteral(". ") + cause;
}

void showSaveError(QWidget* context, const std::exception_ptr& error)
{
    if (!context)
        return;
    const QString text = saveErrorText(error);
    SnackBarHost::of(context)->showSnackBar(std::make_unique<VqSnackBar>(VqSnackBarStyles::error1, VqSnackBar::Props{.text = text}));
}

QCoro::Task<ModalFormReturn> ShowItemEdit(QWidget* context, int64_t id, std::optional<dataCompoundInterestValues> values)
{
    QPointer<Navigator> navigator = Navigator::of(context);
    if (!navigator)
        throw std::runtime_error("no navigator for this context");
    auto session = std::make_shared<EditSession>(id);
    const bool loaded = co_await session->edit.load();
    if (!loaded) {
        // Deleted meanwhile, or never there: a form on it could never be saved.
        logFailure(QStringLiteral("Opening the calculation ") + QString::number(id), QStringLiteral("it cannot be loaded"));
        co_return ModalFormReturn(session->outcome);
    }
    if (!navigator)
        co_return ModalFormReturn(session->outcome);
    itemModel* row = session->edit.row();
    if (values)
        row->setValues(*values);

    std::weak_ptr<EditSession> weak = session;
    auto* body = new ItemEditWidget(*row, &session->edit.errors, [weak](const itemModel& changed) {
        const auto s = weak.lock();
        if (!s || !s->edit.row())
            return;
        *s->edit.row() = changed;
        s->edit.checkData();
        if (s->body)
            s->body->refreshFields();
    });
    body->setObjectName(QStringLiteral("itemEditWidget"));
    session->body = body;
    auto* form = new CustomModalForm(body, ModalFormActionButtons::okcancel,
                                     {.onResult =
                                          [weak](const ModalFormReturn& tapped) {
                                              if (const auto s = weak.lock())
                                                  startDetached(handleResult(s, tapped), QStringLiteral("ShowItemEdit"));
                                          },
                                      .title = lingua().text(QStringLiteral("pages.edit.title"))});
    form->setObjectName(QStringLiteral("itemEditForm"));
    session->form = form;
    // The keys do what the buttons do, and like them nothing while a save runs.
    const auto press = [weak](ModalFormActionResults result) {
        const auto s = weak.lock();
        if (!s || !s->form || s->form->isBusy() || !s->route.isCurrent())
            return;
        startDetached(handleResult(s, ModalFormReturn{.result = result}), QStringLiteral("ShowItemEdit"));
    };
    form->installEventFilter(new FormKeys(
        form, [press] { press(ModalFormActionResults::cancel); }, [press] { press(ModalFormActionResults::ok); }));
    // The keyboard starts in the title, where the form shows its focus.
    session->route = navigator->pushPopup(
        form, {.barrierDismissible = false, .barrierColor = 0x00000000u, .initialFocus = body->titleEditor()});
    co_await session->route.result();
    co_return ModalFormReturn(session->outcome);
}

} // namespace brimvale
