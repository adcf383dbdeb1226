/*
 * Shows a single-file or multi-file open dialog on request over a native channel. The handler
 * reads optional map options and refuses a second request while a dialog is open. It builds a
 * non-native QFileDialog, parented to the main window when there is one. The MethodReply is kept
 * in a shared pointer captured by the dialog's finished connection, so the answer comes when the
 * dialog closes rather than when the handler returns. Cancel answers null; accept answers a list
 * of paths with native separators.
 */
#include "platform/plugins/file_selector/file_selector_plugin.h"

#include "platform/engine/channel.h"
#include "platform/plugins/common/plugin_support.h"
#include "platform/win32/qtbridge.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

#include <memory>

namespace brimvale::plugins {

namespace {

// This is the maximum length of initialDirectory in UTF-16 code units, checked by StringArgument.
constexpr qsizetype kMaxPath = 4096;
constexpr qsizetype kMaxButtonText = 128;

class FileSelectorPlugin final : public engine::Plugin {
public:
    explicit FileSelectorPlugin(engine::PluginRegistrar* registrar)
        : registrar_(registrar),
          channel_(registrar->messenger(), QString::fromLatin1(kFileSelectorChannel), engine::ChannelSide::Native)
    {
        channel_.setMethodHandler([this](const engine::MethodCall& call, std::unique_ptr<engine::MethodReply> reply) {
            handle(call, std::move(reply));
        });
    }

    // An open dialog goes with the plugin; its caller is told there was no answer.
    ~FileSelectorPlugin() override { delete dialog_.data(); }

private:
    void handle(const engine::MethodCall& call, std::unique_ptr<engine::MethodReply> reply)
    {
        if (call.method != QStringLiteral("showOpenPanel")) {
            reply->notImplemented();
            return;
        }
        // Absent or null arguments mean all defaults; toMap then yields an empty map.
        const bool noOptions = !call.arguments.isValid() || call.arguments.isNull();
        if (!noOptions && call.arguments.typeId() != QMetaType::QVariantMap) {
            ReplyBadArguments(*reply, QStringLiteral("the options are a map"));
            return;
        }
        const QVariantMap options = call.arguments.toMap();
        QString directory;
        if (HasValue(options, QStringLiteral("initialDirectory"))) {
            const auto d = StringArgument(options.value(QStringLiteral("initialDirectory")), kMaxPath);
            if (!d) {
                ReplyBadArguments(*reply, QStringLiteral("\"initialDirectory\" is not a valid path"));
                return;
            }
            directory = *d;
        }
        bool multiple = false;
        if (HasValue(options, QStringLiteral("multiple"))) {
            const QVariant m = options.value(QStringLiteral("multiple"));
            if (m.typeId() != QMetaType::Bool) {
                ReplyBadArguments(*reply, QStringLiteral("\"multiple\" is not a bool"));
                return;
            }
            multiple = m.toBool();
        }
        QString confirm;
        if (HasValue(options, QStringLiteral("confirmButtonText"))) {
            const auto c = StringArgument(options.value(QStringLiteral("confirmButtonText")), kMaxButtonText);
            if (!c) {
                ReplyBadArguments(*reply, QStringLiteral("\"confirmButtonText\" is not a short text"));
                return;
            }
            confirm = *c;
        }
        // This test comes after the option checks, so malformed options are answered bad-arguments
        // even while a dialog is open.
        if (dialog_) {
            reply->error(QStringLiteral("already-open"), QStringLiteral("a file dialog is already open"));
            return;
        }

        const HWND window = MainWindowOf(registrar_);
        QWidget* parent = window ? win32::FrameWidget(window) : nullptr;
        auto* dialog = new QFileDialog(parent);
        // The dialog deletes itself on close, which nulls dialog_ through QPointer and lets the
        // next request open a new one.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        // A directory that does not exist is ignored without an error, and the dialog keeps its
        // own start folder.
        if (!directory.isEmpty() && QFileInfo(directory).isDir())
            dialog->setDirectory(directory);
        if (!confirm.isEmpty())
            dialog->setLabelText(QFileDialog::Accept, confirm);
        // With a parent, the dialog blocks only that window; without one, it blocks the whole
        // application.
        dialog->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);

        // The reply moves into a shared_ptr because the lambda stored by connect must be copyable,
        // which a unique_ptr capture is not.
        std::shared_ptr<engine::MethodReply> pending(std::move(reply));
        // The dialog is the connection's context, so the lambda and its reply are released
        // together with the dialog.
        QObject::connect(dialog, &QDialog::finished, dialog, [dialog, pending](int result) {
            if (result != QDialog::Accepted) {
                // A cancelled or rejected dialog is answered with success and a null result, not
                // with an error.
                pending->success();
                return;
            }
            QVariantList paths;
            for (const QString& path : dialog->selectedFiles())
                paths.append(QDir::toNativeSeparators(path));
            pending->success(paths);
        });
        dialog_ = dialog;
        // open() returns at once, so handle finishes while the reply is still pending.
        dialog->open();
    }

    engine::PluginRegistrar* registrar_;
    engine::MethodChannel channel_;
    QPointer<QFileDialog> dialog_;
};

} // namespace

} // namespace brimvale::plugins

// A null registrar is ignored.
extern "C" void FileSelectorPluginRegisterWithRegistrar(brimvale::engine::PluginRegistrar* registrar)
{
    if (!registrar)
        return;
    registrar->addPlugin(std::make_unique<brimvale::plugins::FileSelectorPlugin>(registrar));
}
