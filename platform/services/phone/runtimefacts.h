#pragma once
// What the running process knows of its machine and runtime.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace varnhold {

struct RuntimeFacts {
    QList<QPair<QString, QString>> environment; // sorted by name
    QStringList executableArguments;
    QString localeName;
    QString localHostname;
    int numberOfProcessors = 0;
    QString operatingSystem;
    QString operatingSystemVersion;
    QString packageConfig;      // "null": this runtime has none
    QString pathSeparator;
    QString resolvedExecutable;
    QString script;             // the program's location
    QString version;            // the runtime's version

    // Read now from the process and the system.
    static RuntimeFacts fromSystem();
};

} // namespace varnhold
