/*
 * Fills a RuntimeFacts from the live process and system. Each field comes straight from Qt or the
 * environment, except the locale, which follows the POSIX precedence of the message-language
 * variables before falling back to Qt's system locale.
 */
#include "platform/services/phone/runtimefacts.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QProcessEnvironment>
#include <QSysInfo>
#include <QThread>
#include <algorithm>

namespace varnhold {

namespace {

// The platform's locale name as the culture reads it too ("fr_FR.UTF-8" here): the POSIX
// order of precedence for the language of messages, then the system's locale.
QString platformLocaleName()
{
    // The first set, non-empty variable wins. With LC_ALL unset, LC_MESSAGES set but empty, and
    // LANG "fr_FR.UTF-8", the result is "fr_FR.UTF-8".
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString v = qEnvironmentVariable(name);
        if (!v.isEmpty())
            return v;
    }
    // QLocale's name has no encoding suffix, for example "fr_FR".
    return QLocale::system().name();
}

} // namespace

RuntimeFacts RuntimeFacts::fromSystem()
{
    RuntimeFacts facts;
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QStringList names = env.keys();
    // Sorting keeps the order stable from run to run, as the header's "sorted by name" promises.
    std::sort(names.begin(), names.end());
    for (const QString& name : std::as_const(names))
        facts.environment.append({name, env.value(name)});
    facts.executableArguments = QCoreApplication::arguments();
    facts.localeName = platformLocaleName();
    facts.localHostname = QSysInfo::machineHostName();
    // This is the number of threads Qt thinks can run at once, which can differ from the physical
    // core count.
    facts.numberOfProcessors = QThread::idealThreadCount();
    facts.operatingSystem = QSysInfo::kernelType();
    facts.operatingSystemVersion = QSysInfo::prettyProductName();
    facts.packageConfig = QStringLiteral("null");
    facts.pathSeparator = QString(QDir::separator());
    facts.resolvedExecutable = QCoreApplication::applicationFilePath();
    // Stores the program's folder, not a script file.
    facts.script = QCoreApplication::applicationDirPath();
    facts.version = QString::fromLatin1(qVersion());
    return facts;
}

} // namespace varnhold
