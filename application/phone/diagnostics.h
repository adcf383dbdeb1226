#pragma once
// The hidden diagnostics page: the database's identity and row counts, locale, device,
// runtime and advertising state, two switches of the ad flag and a crash test.
#include "core/localdatetime.h"
#include "platform/services/phone/runtimefacts.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>
#include <qcoro/qcorotask.h>
#include <vector>

class QVBoxLayout;

namespace brimvale {

// What the page reads from the database.
struct zelkPageData {
    QString idKey;
    varnhold::LocalDateTime addDate;
    varnhold::LocalDateTime modDate;
    // In the order of the TABLES section; COMBODATA (index 1) is never filled.
    std::array<int64_t, 13> counts{};

    zelkPageData();
};

class zelk {
public:
    zelk() = delete;

    // One item of the page.
    struct Item {
        enum class Kind { title, line, button, debug, input };
        Kind kind = Kind::line;
        QString text;
        bool operator==(const Item&) const = default;
    };

    static const std::array<QString, 13> tableNames;          // as the TABLES section lists them
    static const std::array<int, 12> loadOrder;               // indexes into tableNames, as loadData counts

    // Items 1-25: DATABASE, Localizations, TABLES.
    static std::vector<Item> headList(const zelkPageData& data);
    // Items 26-76, from DEVICE on, read anew at each call.
    static std::vector<Item> datasList(const varnhold::RuntimeFacts& facts);

    // "{A: 1, B: 2}" and "[a, b]".
    static QString mapText(const QList<QPair<QString, QString>>& entries);
    static QString listText(const QStringList& items);
    // Deprecated codes of the IANA subtag registry replaced by their preferred values.
    static QString preferredLanguageCode(const QString& code);
    static QString preferredRegionCode(const QString& code);
};

class zelkPage : public QWidget {
    Q_OBJECT
public:
    explicit zelkPage(QWidget* parent = nullptr);

    const zelkPageData& data() const { return m_data; }
    bool loaded() const { return m_loaded; }
    // The texts of every item now on the page, in order.
    QStringList shownTexts() const;

    // The error test: counts the rows of a table that cannot exist, without waiting.
    static void crashTest();

private:
    QCoro::Task<> loadData();
    void build();

    zelkPageData m_data;
    bool m_loaded = false;
    // Parts, named for tests: appBar, items (and the buttons: visibleOn, visibleOff, exception).
    QWidget* m_items = nullptr;
    QVBoxLayout* m_column = nullptr;
};

} // namespace brimvale
