/*
 * Provides fakes of the phone services for tests, each recording what it was asked and answering
 * as its fields say. The use… functions move a new fake into the PhoneServices registry through
 * install and return a reference to it. The service it replaces is dropped. The reference stays
 * valid only while the registry still holds the fake, so it dangles after a later setter call or
 * resetForTests replaces it. fixedRuntimeFacts gives a constant value to pass to setRuntimeFacts.
 */
#pragma once
// Fakes of the phone services for tests: each records what it was asked. The use...
// functions put one in the registry and hand it back; the registry's reset between tests
// takes it out again.
#include "platform/services/phone/phoneservices.h"

#include <QList>
#include <QPair>
#include <QUrl>
#include <stdexcept>

namespace varnhold::fakes {

class FakeCrashReporter final : public CrashReporter {
public:
    QCoro::Task<> initialise() override
    {
        // Records the step in steps, which lets a test check that initialise came before
        // "collection on".
        steps << QStringLiteral("initialise");
        co_return;
    }
    QCoro::Task<> setCollectionEnabled(bool enabled) override
    {
        steps << (enabled ? QStringLiteral("collection on") : QStringLiteral("collection off"));
        co_return;
    }
    void recordUncaught(const QString& what, const QString& error) override { recorded.append({what, error}); }
    void recordToolkitError(const QString& message) override { toolkit.append(message); }
    QList<QPair<QString, QString>> recorded;
    QStringList steps;   // initialise and collection, in order
    QStringList toolkit; // the toolkit's critical messages
};

class FakeUrlLauncher final : public UrlLauncher {
public:
    QCoro::Task<bool> launch(QUrl url) override
    {
        // The address is recorded before the possible throw, so a launch that fails still counts.
        launched.append(url);
        if (throws)
            throw std::runtime_error("the launcher failed");
        co_return answer;
    }
    QList<QUrl> launched;
    bool answer = true;
    bool throws = false;
};

class FakePreferencesStore final : public MemoryPreferencesStore {
public:
    // Counts every attempted write, including those that fail.
    bool setValue(const QString& key, const QVariant& value) override
    {
        ++writes;
        // Because of the short-circuit, no value is stored while failWrites is set; the call just
        // answers false.
        return !failWrites && MemoryPreferencesStore::setValue(key, value);
    }
    // Gives tests direct access to seed or inspect the stored map without going through setValue.
    QVariantMap& values() { return m_values; }
    int writes = 0;
    bool failWrites = false;
};

template <typename Fake, typename Setter>
Fake& install(Setter setter)
{
    auto fake = std::make_unique<Fake>();
    // The reference is taken before the move, because `fake` is empty once the setter owns it.
    Fake& ref = *fake;
    setter(std::move(fake));
    return ref;
}

inline FakeCrashReporter& useFakeCrashReporter()
{
    // The generic lambda receives a unique_ptr<FakeCrashReporter>, which converts to the base
    // pointer the setter takes. The previous reporter the setter returns is destroyed.
    return install<FakeCrashReporter>([](auto f) { PhoneServices::setCrashReporter(std::move(f)); });
}

inline FakeUrlLauncher& useFakeUrlLauncher()
{
    return install<FakeUrlLauncher>([](auto f) { PhoneServices::setUrlLauncher(std::move(f)); });
}

inline FakePreferencesStore& useFakePreferences()
{
    return install<FakePreferencesStore>([](auto f) { PhoneServices::setPreferences(std::move(f)); });
}

// Fixed facts, never the real environment: what tests and screenshots show.
inline RuntimeFacts fixedRuntimeFacts()
{
    // The entries are already sorted by name, as RuntimeFacts::environment requires.
    RuntimeFacts facts;
    facts.environment = {{QStringLiteral("HOME"), QStringLiteral("/home/user")},
                         {QStringLiteral("LANG"), QStringLiteral("fr_FR.UTF-8")},
                         {QStringLiteral("PATH"), QStringLiteral("/usr/bin")}};
    facts.executableArguments = {QStringLiteral("/opt/brimvale/brimvale")};
    facts.localeName = QStringLiteral("fr_FR");
    facts.localHostname = QStringLiteral("phone");
    facts.numberOfProcessors = 4;
    facts.operatingSystem = QStringLiteral("android");
    facts.operatingSystemVersion = QStringLiteral("14");
    facts.packageConfig = QStringLiteral("null");
    facts.pathSeparator = QStringLiteral("/");
    facts.resolvedExecutable = QStringLiteral("/opt/brimvale/brimvale");
    facts.script = QStringLiteral("/opt/brimvale");
    facts.version = QStringLiteral("6.4.2");
    return facts;
}

} // namespace varnhold::fakes
