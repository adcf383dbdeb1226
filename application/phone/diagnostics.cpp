/*
 * Collects diagnostic facts into a flat list of items and shows them as one scrolling column.
 * zelk's static functions turn the database data and the runtime facts into items (titles, "label:
 * value" lines, buttons, a debug text and an input), and zelkPage builds widgets from that list.
 * The page is built at once with default data; loadData then reads the database's key, dates and
 * row counts one by one and, only if all succeed, rebuilds. build discards every widget and
 * recreates the whole list, so the device and ad lines are read again at each rebuild.
 */
#include "application/phone/diagnostics.h"

#include "application/phone/legal.h"
#include "calculator/ads/adsdata.h"
#include "components/inputdecoration.h"
#include "components/velqtext.h"
#include "components/vqappbar.h"
#include "components/vqinputtext.h"
#include "components/vqtext.h"
#include "core/async.h"
#include "core/culture.h"
#include "core/dateformat.h"
#include "core/device.h"
#include "core/globalstate.h"
#include "core/product.h"
#include "core/storage/appdatabase.h"
#include "core/storage/sqlite.h"
#include "core/translations.h"
#include "platform/services/phone/phoneservices.h"

#include <QHash>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brimvale {

using namespace varnhold;
using Item = zelk::Item;
using Kind = zelk::Item::Kind;

namespace {

// Gives the "true"/"false" text used by the bool overload of line.
QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

Item title(const QString& text) { return {Kind::title, text}; }
// Each line is a single string "label: value", so line("GUID", "abc") gives "GUID: abc"; the
// overloads below only format the value first.
Item line(const QString& label, const QString& value) { return {Kind::line, label + QStringLiteral(": ") + value}; }
Item line(const QString& label, bool value) { return line(label, boolText(value)); }
// The call sites that hold an int cast it to int64_t to reach this overload rather than the bool
// one.
Item line(const QString& label, int64_t value) { return line(label, QString::number(value)); }

} // namespace

// Until the load completes, the page shows these minimum dates, an empty key and zero counts.
zelkPageData::zelkPageData() : addDate(Date::minValue()), modDate(Date::minValue()) {}

const std::array<QString, 13> zelk::tableNames{
    QStringLiteral("DATABASE"),           QStringLiteral("COMBODATA"),          QStringLiteral("OBJECT_ATTRIBUTE"),
    QStringLiteral("OBJECT_CLASS"),       QStringLiteral("OBJECT_VAL_BINARY"),  QStringLiteral("OBJECT_VAL_BOOLEAN"),
    QStringLiteral("OBJECT_VAL_DATETIME"), QStringLiteral("OBJECT_VAL_FLOAT"),  QStringLiteral("OBJECT_VAL_INTEGER"),
    QStringLiteral("OBJECT_VAL_MEMO"),    QStringLiteral("OBJECT_VAL_STRING"),  QStringLiteral("OBJECT_VAL_COLOR"),
    QStringLiteral("ITEMS")};

// loadData counts the tables in this order; every entry indexes tableNames and counts without a
// check, so each must stay below 13.
const std::array<int, 12> zelk::loadOrder{0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// Joins the pairs in their given order; an empty list gives "{}".
QString zelk::mapText(const QList<QPair<QString, QString>>& entries)
{
    QStringList parts;
    for (const auto& [name, value] : entries)
        parts.append(name + QStringLiteral(": ") + value);
    return u'{' + parts.join(QStringLiteral(", ")) + u'}';
}

// An empty list gives "[]"; items are neither quoted nor escaped, so a comma inside one reads like
// a separator.
QString zelk::listText(const QStringList& items) { return u'[' + items.join(QStringLiteral(", ")) + u']'; }

QString zelk::preferredLanguageCode(const QString& code)
{
    static const QHash<QString, QString> replaced{{QStringLiteral("iw"), QStringLiteral("he")},
                                                  {QStringLiteral("in"), QStringLiteral("id")},
                                                  {QStringLiteral("ji"), QStringLiteral("yi")},
                                                  {QStringLiteral("jw"), QStringLiteral("jv")},
                                                  {QStringLiteral("mo"), QStringLiteral("ro")},
                                                  {QStringLiteral("no"), QStringLiteral("nb")},
                                                  {QStringLiteral("tl"), QStringLiteral("fil")}};
    // Codes not in the table come back unchanged: "iw" gives "he", while "en" stays "en".
    return replaced.value(code, code);
}

QString zelk::preferredRegionCode(const QString& code)
{
    static const QHash<QString, QString> replaced{{QStringLiteral("BU"), QStringLiteral("MM")},
                                                  {QStringLiteral("DD"), QStringLiteral("DE")},
                                                  {QStringLiteral("FX"), QStringLiteral("FR")},
                                                  {QStringLiteral("TP"), QStringLiteral("TL")},
                                                  {QStringLiteral("YD"), QStringLiteral("YE")},
                                                  {QStringLiteral("ZR"), QStringLiteral("CD")}};
    // The same holds as for languages: "ZR" gives "CD", and any other code is returned as it is.
    return replaced.value(code, code);
}

std::vector<Item> zelk::headList(const zelkPageData& data)
{
    // Read once so the country line and the combined locale line agree.
    const QString country = Culture::coutryCode();
    const LocaleId lang = lingua().locale();
    // The Culture.locale line joins language and country with "_" only when a country exists: "en"
    // with "US" gives "en_US", while "en" with no country gives "en".
    std::vector<Item> items{
        title(QStringLiteral("DATABASE")),
        line(QStringLiteral("GUID"), data.idKey),
        line(QStringLiteral("AddDate"), Date::toUniversalString(data.addDate)),
        line(QStringLiteral("ModDate"), Date::toUniversalString(data.modDate)),
        title(QStringLiteral("Localizations")),
        line(QStringLiteral("Culture.localCode"), Culture::localCode()),
        line(QStringLiteral("Culture.languageCode"), Culture::languageCode()),
        line(QStringLiteral("Culture.coutryCode"), country),
        line(QStringLiteral("Culture.locale"),
             Culture::languageCode() + (country.isEmpty() ? QString() : u'_' + country)),
        line(QStringLiteral("lingua.locale.languageCode"), preferredLanguageCode(lang.languageCode)),
        line(QStringLiteral("lingua.locale.countryCode"), preferredRegionCode(lang.countryCode)),
        title(QStringLiteral("TABLES")),
    };
    // One line per table, with the label from tableNames and the count from the same index, so
    // both arrays must keep the same order and size.
    for (std::size_t i = 0; i < tableNames.size(); ++i)
        items.push_back(line(tableNames[i], data.counts[i]));
    return items;
}

std::vector<Item> zelk::datasList(const RuntimeFacts& facts)
{
    // The facts are used as passed, but the Device, globalVar, adsData and adMobNAF values are
    // read at this call, so each build shows their current values. Two buttons come before the
    // debug text and one after it; build names the buttons by that order.
    return {
        title(QStringLiteral("DEVICE")),
        line(QStringLiteral("Device.environment"), mapText(facts.environment)),
        line(QStringLiteral("Device.executableArguments"), listText(facts.executableArguments)),
        line(QStringLiteral("Device.localeName"), facts.localeName),
        line(QStringLiteral("Device.localHostname"), facts.localHostname),
        line(QStringLiteral("Device.numberOfProcessors"), int64_t(facts.numberOfProcessors)),
        line(QStringLiteral("Device.operatingSystem"), facts.operatingSystem),
        line(QStringLiteral("Device.operatingSystemVersion"), facts.operatingSystemVersion),
        line(QStringLiteral("Device.packageConfig"), facts.packageConfig),
        line(QStringLiteral("Device.pathSeparator"), facts.pathSeparator),
        line(QStringLiteral("Device.resolvedExecutable"), facts.resolvedExecutable),
        line(QStringLiteral("Device.script"), facts.script),
        line(QStringLiteral("Device.version"), facts.version),
        line(QStringLiteral("Device.isAndroid"), Device::isAndroid()),
        line(QStringLiteral("Device.isIOS"), Device::isIOS()),
        line(QStringLiteral("Device.isFuchsia"), false),
        line(QStringLiteral("Device.isWindows"), Device::isWindows()),
        line(QStringLiteral("Device.isMacOS"), Device::isMacOS()),
        line(QStringLiteral("Device.isLinux"), Device::isLinux()),
        line(QStringLiteral("Device.isPhone"), Device::isPhone()),
        line(QStringLiteral("Device.isDesktop"), Device::isDesktop()),
        line(QStringLiteral("Device.isTablet"), Device::isTablet()),
        line(QStringLiteral("Device.paysage"), Device::paysage()),
        title(QStringLiteral("APP MAIN TIMER")),
        line(QStringLiteral("globalVar.countTimer1"), int64_t(globalVar::countTimer1)),
        line(QStringLiteral("globalVar.countTimer5"), int64_t(globalVar::countTimer5)),
        title(QStringLiteral("ADMOB")),
        line(QStringLiteral("adsData.disable"), adsData::disable),
        line(QStringLiteral("adsData.fireadmobInitialised"), adsData::fireadmobInitialised),
        line(QStringLiteral("adsData.fireadmobStateChange"), adsData::fireadmobStateChange),
        line(QStringLiteral("adsData.fireadmobVisible"), adsData::fireadmobVisible),
        line(QStringLiteral("adsData.fireadmobLoaded"), adsData::fireadmobLoaded),
        line(QStringLiteral("adsData.controlerlisten"), adsData::controlerlisten),
        line(QStringLiteral("adsData.isVisible"), adsData::isVisible),
        line(QStringLiteral("adMob.bannerController.isLoaded"), adMobNAF::bannerController().isLoaded()),
        line(QStringLiteral("adsData.getAppId()"), adsData::getAppId()),
        line(QStringLiteral("adsData.getBannerId()"), adsData::getBannerId()),
        title(QStringLiteral("ADMOB VISIBILITY")),
        line(QStringLiteral("adMobNAF.network.isInitialized"), adMobNAF::network().isInitialized()),
        line(QStringLiteral("adsData.fireadmobVisible"), adsData::fireadmobVisible),
        line(QStringLiteral("legal.privacyConsent"), legal::privacyConsent),
        line(QStringLiteral("globalVar.initAppPerform"), globalVar::initAppPerform),
        line(QStringLiteral("adsData.disable"), adsData::disable),
        {Kind::button, QStringLiteral("fireadmobVisible => true")},
        {Kind::button, QStringLiteral("fireadmobVisible => false")},
        {Kind::debug, adsData::debug},
        title(QStringLiteral("GLOBAL VAR")),
        line(QStringLiteral("globalVar.userfileId"), int64_t(globalVar::userfileId)),
        title(QStringLiteral("CRASH TEST")),
        {Kind::button, QStringLiteral("Exception")},
        {Kind::input, QString()},
    };
}

zelkPage::zelkPage(QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* appBar = new VqAppBar(QString(), {}, this);
    appBar->setObjectName(QStringLiteral("appBar"));
    outer->addWidget(appBar);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll, 1);
    // m_items is the scroll area's only widget; build refills m_column and never replaces m_items
    // itself.
    m_items = new QWidget(scroll);
    m_items->setObjectName(QStringLiteral("items"));
    m_column = new QVBoxLayout(m_items);
    m_column->setContentsMargins(0, 30, 0, 0);
    m_column->setSpacing(0);
    // No alignment on the column itself: an aligned layout sizes its items from their
    // one-line hints, and a wrapped line would keep the height of a few lines whatever its
    // length. The lines fill the width; a stretch at the end keeps everything at the top.
    scroll->setWidget(m_items);
    // The first build shows the default data; loadData rebuilds once it has read everything.
    build();
    startDetached(loadData(), QStringLiteral("the diagnostics page"));
}

// One step after the other into the page's values; a failing step stops the rest, and
// nothing is shown of it, not even a message: only a complete load rebuilds the page.
QCoro::Task<> zelkPage::loadData()
{
    // Any await can outlive the page, so after each one the guarded pointer is checked before
    // anything is written.
    QPointer<zelkPage> self(this);
    try {
        const QString idKey = co_await appDatabaseDB::getIdKey();
        if (!self)
            co_return;
        self->m_data.idKey = idKey;
        const LocalDateTime addDate = co_await appDatabaseDB::getAddDate();
        if (!self)
            co_return;
        self->m_data.addDate = addDate;
        const LocalDateTime modDate = co_await appDatabaseDB::getModDate();
        if (!self)
            co_return;
        self->m_data.modDate = modDate;
        // Counts one table per await, in loadOrder; an exception from any of them goes to the
        // catch below and leaves m_loaded false.
        for (const int index : zelk::loadOrder) {
            const int64_t count = co_await sqlite::getRowsCountAsync(zelk::tableNames[std::size_t(index)]);
            if (!self)
                co_return;
            self->m_data.counts[std::size_t(index)] = count;
        }
    } catch (const std::exception&) {
        co_return;
    }
    // No await lies between the last check of self and this point, so the page is still alive
    // here.
    self->m_loaded = true;
    self->build();
}

void zelkPage::crashTest()
{
    // The name joins a fixed prefix, the version string and the current time, so it names a
    // different table at each call.
    const QString table = QStringLiteral("CRASHTESTDB_") + product::versionString() + u'_'
                          + Date::toUniversalString(LocalDateTime::now());
    // Nobody handles its failure: it goes to the handling of uncaught errors.
    startDetached(sqlite::getRowsCountAsync(table), QStringLiteral("the crash test"));
}

void zelkPage::build()
{
    // Each old widget is hidden so it leaves the screen now and is deleted later by the event
    // loop; its layout item is deleted here, and the loop ends when takeAt finds nothing left, the
    // old stretch included.
    while (QLayoutItem* item = m_column->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // The head comes from m_data and the rest from fresh runtime facts, joined into one list.
    std::vector<Item> items = zelk::headList(m_data);
    const std::vector<Item> lower = zelk::datasList(PhoneServices::runtimeFacts());
    items.insert(items.end(), lower.begin(), lower.end());
    int buttons = 0;
    for (const Item& item : items) {
        QWidget* widget = nullptr;
        switch (item.kind) {
        case Kind::title:
            widget = new velqText(item.text, {.style = velqTextStyles::settingtitle}, m_items);
            break;
        case Kind::line:
            widget = new velqText(item.text, {.singleLine = false, .style = velqTextStyles::settingline}, m_items);
            break;
        case Kind::debug:
            widget = new VqText(item.text, {.multiLines = true, .style = VqTextStyles::settingline}, m_items);
            break;
        case Kind::button: {
            auto* button = new QPushButton(item.text, m_items);
            // datasList yields exactly three buttons, in this order, so index runs from 0 to 2;
            // these names must keep matching that order and count.
            static const char* const names[] = {"visibleOn", "visibleOff", "exception"};
            const int index = buttons++;
            button->setObjectName(QString::fromLatin1(names[index]));
            // The flag buttons change the flag only: the page shows the old value until its next build.
            if (index == 0)
                connect(button, &QPushButton::clicked, [] { adsData::fireadmobVisible = true; });
            else if (index == 1)
                connect(button, &QPushButton::clicked, [] { adsData::fireadmobVisible = false; });
            else
                connect(button, &QPushButton::clicked, [] { crashTest(); });
            // The third button, the crash test, is centred and the other two sit on the left;
            // continue skips the common adding below.
            m_column->addWidget(button, 0, index == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
            continue;
        }
        case Kind::input:
            // Its change callback does nothing, so the typed text lives only in the field.
            widget = new VqInputText(InputDecorationTypes::none, [](const QString&) {},
                                     {.maxLines = 5, .multiline = true}, m_items);
            widget->setObjectName(QStringLiteral("freeText"));
            break;
        }
        // The wrapped lines fill the width; the rest keep their own width, on the left.
        if (item.kind == Kind::line)
            m_column->addWidget(widget);
        else
            m_column->addWidget(widget, 0, Qt::AlignLeft);
    }
    m_column->addStretch(1);
}

QStringList zelkPage::shownTexts() const
{
    QStringList texts;
    // Goes over the layout in order; the input field and the final stretch match none of the casts
    // and are skipped, and widgets removed by an earlier build are no longer in the layout.
    for (int i = 0; i < m_column->count(); ++i) {
        QWidget* w = m_column->itemAt(i)->widget();
        if (auto* t = qobject_cast<velqText*>(w))
            texts.append(t->text());
        else if (auto* v = qobject_cast<VqText*>(w))
            texts.append(v->text());
        else if (auto* b = qobject_cast<QPushButton*>(w))
            texts.append(b->text());
    }
    return texts;
}

} // namespace brimvale
