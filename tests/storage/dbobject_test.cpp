/*
 * Tests the object store, which keeps named values per class, attribute and file id in SQLite.
 * Each get or set looks up or creates a class row, an attribute row keyed by name and value kind,
 * and a value row in that kind's table. Every test first opens the store through init(), then runs
 * the async calls to the end with runTask and checks the tables through a separate Inspector
 * connection. Failures show in two ways: sets return false, while gets throw a DbError that
 * errorOf captures. StatementSpy records the SQL text, so tests can pin the exact statements and
 * the transaction around them.
 */
#include "tests/storage/storage_fixture.h"

#include "core/storage/dbobject.h"

namespace storagetest {
namespace {

class DbObjectTest : public StorageTest {
protected:
    void SetUp() override
    {
        StorageTest::SetUp();
        // init() runs after the base setup. The tests below expect empty store tables at the
        // start; for example, a single first read leaves exactly one class row.
        init();
    }
};

// SQLite's datetime() text with whole seconds, the form datetime('now','localtime') writes in the
// inserts.
const QRegularExpression kSqliteDate(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
// The same form with three fractional digits, which only a change to an existing value row writes
// into ModDate.
const QRegularExpression kMillisecondDate(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}$"));

TEST_F(DbObjectTest, KindsAndTheirNumbers)
{
    // These numbers are stored in OBJECT_ATTRIBUTE.TypeOfValue, so changing them would misread
    // rows already written; later tests query for 0 (integer) and 1 (float).
    EXPECT_EQ(int(dbValueTypes::integer), 0);
    EXPECT_EQ(int(dbValueTypes::float_), 1);
    EXPECT_EQ(int(dbValueTypes::boolean), 5);
    // toString gives the qualified text, and float_ appears without its trailing underscore.
    EXPECT_EQ(toString(dbValueTypes::float_), "dbValueTypes.float");
    EXPECT_EQ(toString(dbValueTypes::boolean), "dbValueTypes.boolean");
}

TEST_F(DbObjectTest, FirstReadCreatesTheRowsWithTheDefault)
{
    // A get on an empty store returns the given default (-1) and also writes it, so afterwards one
    // class, one attribute and one value row exist.
    EXPECT_EQ(runTask(dbObject::getIntValue("calcpagedatas", "id", -1, -1)), -1);
    Inspector db = inspect();
    const auto cls = db.rows("SELECT * FROM OBJECT_CLASS");
    ASSERT_EQ(cls.size(), 1u);
    EXPECT_EQ(cls[0].value("Name"), Value(u"calcpagedatas"));
    EXPECT_EQ(cls[0].value("Deleted"), Value(0));
    // IdKey holds GUID text of version 1, checked by isVersion1Guid.
    EXPECT_TRUE(isVersion1Guid(textOf(cls[0].value("IdKey"))));
    const auto att = db.rows("SELECT * FROM OBJECT_ATTRIBUTE");
    ASSERT_EQ(att.size(), 1u);
    EXPECT_EQ(att[0].value("Name"), Value(u"id"));
    EXPECT_EQ(att[0].value("TypeOfValue"), Value(0));
    const auto val = db.rows("SELECT IdFile, IdClass, IdAttribute, Value, IdRef FROM OBJECT_VAL_INTEGER");
    ASSERT_EQ(val.size(), 1u);
    // The value row points to its class and attribute by their Id columns, IdFile holds the last
    // argument (-1), and IdRef stays NULL.
    EXPECT_EQ(val[0], (ColumnMap{{"IdFile", Value(-1)},
                                 {"IdClass", cls[0].value("Id")},
                                 {"IdAttribute", att[0].value("Id")},
                                 {"Value", Value(-1)},
                                 {"IdRef", Value()}}));
    // Read again: found, not created.
    EXPECT_EQ(runTask(dbObject::getIntValue("calcpagedatas", "id", 5, -1)), -1);
    // The second read passed 5 as its default but got -1 back, because the stored row wins over
    // the default and no second row is added.
    EXPECT_EQ(inspect().count("OBJECT_VAL_INTEGER"), 1);
}

TEST_F(DbObjectTest, BooleansAndDoubles)
{
    // With default true on an empty store, the boolean is created and stored as integer 1; the set
    // to false then stores 0.
    EXPECT_TRUE(runTask(dbObject::getBoolValue("calcpagedatas", "expanded", true, -1)));
    EXPECT_EQ(inspect().one("SELECT Value FROM OBJECT_VAL_BOOLEAN"), Value(1));
    EXPECT_TRUE(runTask(dbObject::setBoolValue("calcpagedatas", "expanded", false, -1)));
    EXPECT_FALSE(runTask(dbObject::getBoolValue("calcpagedatas", "expanded", true, -1)));
    EXPECT_EQ(inspect().one("SELECT Value FROM OBJECT_VAL_BOOLEAN"), Value(0));

    // A value row created by a set keeps SQLite's form in both dates.
    EXPECT_TRUE(runTask(dbObject::setDoubleValue("calcpagedatas", "initialdeposit", 3000, -1)));
    // Only one float row exists at this point, so at(0) is the row that the set of initialdeposit
    // created.
    auto row = inspect().rows("SELECT AddDate, ModDate, Value FROM OBJECT_VAL_FLOAT").at(0);
    EXPECT_TRUE(kSqliteDate.match(textOf(row.value("AddDate"))).hasMatch());
    EXPECT_TRUE(kSqliteDate.match(textOf(row.value("ModDate"))).hasMatch());
    EXPECT_EQ(runTask(dbObject::getDoubleValue("calcpagedatas", "initialdeposit", 1, -1)), 3000.0);

    // A change writes the value and a ModDate with milliseconds.
    EXPECT_TRUE(runTask(dbObject::setDoubleValue("calcpagedatas", "initialdeposit", 12.5, -1)));
    EXPECT_EQ(runTask(dbObject::getDoubleValue("calcpagedatas", "initialdeposit", 1, -1)), 12.5);
    row = inspect().rows("SELECT AddDate, ModDate, Value FROM OBJECT_VAL_FLOAT").at(0);
    EXPECT_TRUE(kSqliteDate.match(textOf(row.value("AddDate"))).hasMatch());
    // AddDate keeps the seconds form while ModDate now has milliseconds, so readers of these
    // columns must accept both; on failure the stream prints the actual text.
    EXPECT_TRUE(kMillisecondDate.match(textOf(row.value("ModDate"))).hasMatch()) << row.value("ModDate").debugString().toStdString();
    EXPECT_EQ(row.value("Value"), Value(12.5));
    // Still one row: a change updates the existing row rather than adding one.
    EXPECT_EQ(inspect().count("OBJECT_VAL_FLOAT"), 1);
}

TEST_F(DbObjectTest, KeysOfKindAndFile)
{
    // The same attribute name with two kinds: two attribute rows.
    runTask(dbObject::setIntValue("calcpagedatas", "duration", 20, -1));
    // Same class and name, but of kind float, so a second attribute row with TypeOfValue 1
    // appears, because attributes are keyed by name and kind together.
    runTask(dbObject::setDoubleValue("calcpagedatas", "duration", 20.5, -1));
    EXPECT_EQ(inspect().rows("SELECT Name, TypeOfValue FROM OBJECT_ATTRIBUTE ORDER BY Id"),
              (SqliteConnection::Rows{{{"Name", Value(u"duration")}, {"TypeOfValue", Value(0)}},
                                      {{"Name", Value(u"duration")}, {"TypeOfValue", Value(1)}}}));
    // Two file ids: two value rows under the same class and attribute.
    runTask(dbObject::setIntValue("calcpagedatas", "duration", 7, 3));
    // File ids -1 and 3 are separate keys, so each read finds its own row: 20 and 7.
    EXPECT_EQ(runTask(dbObject::getIntValue("calcpagedatas", "duration", 0, -1)), 20);
    EXPECT_EQ(runTask(dbObject::getIntValue("calcpagedatas", "duration", 0, 3)), 7);
    EXPECT_EQ(inspect().count("OBJECT_CLASS"), 1);
    EXPECT_EQ(inspect().count("OBJECT_ATTRIBUTE"), 2);
    EXPECT_EQ(inspect().rows("SELECT IdFile, Value FROM OBJECT_VAL_INTEGER ORDER BY Id"),
              (SqliteConnection::Rows{{{"IdFile", Value(-1)}, {"Value", Value(20)}},
                                      {{"IdFile", Value(3)}, {"Value", Value(7)}}}));
    // Names are exact: another case is another class.
    runTask(dbObject::setIntValue("CalcPageDatas", "duration", 1, -1));
    // The class lookup compares names exactly, so "CalcPageDatas" creates a second class row.
    EXPECT_EQ(inspect().count("OBJECT_CLASS"), 2);
}

TEST_F(DbObjectTest, OverlappingSetsOnAFreshDatabaseKeepOneRowPerKey)
{
    // Page-state saves that are not awaited one by one.
    std::vector<QCoro::Task<bool>> sets;
    // None of the six tasks is awaited until all of them exist, so their lookups on the fresh
    // store can overlap; the counts below check that each key still gets exactly one row.
    sets.push_back(dbObject::setIntValue("calcpagedatas", "id", 5, -1));
    sets.push_back(dbObject::setIntValue("calcpagedatas", "id", 6, -1));
    sets.push_back(dbObject::setBoolValue("calcpagedatas", "expanded", false, -1));
    sets.push_back(dbObject::setDoubleValue("calcpagedatas", "initialdeposit", 100, -1));
    sets.push_back(dbObject::setDoubleValue("calcpagedatas", "regulardeposit", 200, -1));
    sets.push_back(dbObject::setIntValue("calcpagedatas", "id", 7, -1));
    for (auto& t : sets)
        EXPECT_TRUE(runTask(std::move(t)));
    Inspector db = inspect();
    EXPECT_EQ(db.count("OBJECT_CLASS"), 1);
    // There are four attributes (id, expanded, initialdeposit, regulardeposit), and the three sets
    // of id share one attribute row and one value row.
    EXPECT_EQ(db.count("OBJECT_ATTRIBUTE"), 4);
    EXPECT_EQ(db.count("OBJECT_VAL_INTEGER"), 1);
    EXPECT_EQ(db.count("OBJECT_VAL_BOOLEAN"), 1);
    EXPECT_EQ(db.count("OBJECT_VAL_FLOAT"), 2);
    EXPECT_EQ(runTask(dbObject::getIntValue("calcpagedatas", "id", -1, -1)), 7); // the last set wins
    EXPECT_FALSE(runTask(dbObject::getBoolValue("calcpagedatas", "expanded", true, -1)));
    EXPECT_EQ(runTask(dbObject::getDoubleValue("calcpagedatas", "regulardeposit", 1500, -1)), 200.0);
}

TEST_F(DbObjectTest, NamesWithAnApostrophe)
{
    // The names are quoted inside statement text (see StatementTexts), so the apostrophe must
    // survive there, and the second set must find the same rows instead of adding new ones.
    EXPECT_TRUE(runTask(dbObject::setIntValue("l'état", "d'abord", 3, -1)));
    EXPECT_TRUE(runTask(dbObject::setIntValue("l'état", "d'abord", 4, -1)));
    EXPECT_EQ(runTask(dbObject::getIntValue("l'état", "d'abord", 0, -1)), 4);
    EXPECT_EQ(inspect().one("SELECT Name FROM OBJECT_CLASS"), Value(u"l'état"));
    EXPECT_EQ(inspect().one("SELECT Name FROM OBJECT_ATTRIBUTE"), Value(u"d'abord"));
    EXPECT_EQ(inspect().count("OBJECT_VAL_INTEGER"), 1);
}

// Names that cannot go into the statement as they are: refused before anything is written.
TEST_F(DbObjectTest, NamesWithANulOrALoneSurrogateAreRefused)
{
    // Each case pairs names that are refused with the error code a get must throw; a set on the
    // same names only returns false.
    const struct {
        QString className, attributeName;
        const char* code;
    } cases[] = {
        {QString::fromUtf16(u"calc\0pagedatas", 14), "id", "INVALID_NAME"},
        {"calcpagedatas", QString::fromUtf16(u"i\0d", 3), "INVALID_NAME"},
        {QString("calc") + QChar(0xD800), "id", "INVALID_TEXT"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(runTask(dbObject::setIntValue(c.className, c.attributeName, 5, -1))) << c.code;
        const DbError e = errorOf(dbObject::getIntValue(c.className, c.attributeName, -1, -1));
        EXPECT_EQ(e.code(), c.code);
        // Only the NUL cases have fixed message text; the lone-surrogate case checks the code
        // alone.
        if (e.code() == "INVALID_NAME") {
            EXPECT_EQ(e.message(), "An object-store name cannot hold a NUL character");
            // The details show the NUL as a backslash followed by a zero.
            EXPECT_TRUE(e.details().contains("\\0")) << e.details().toStdString();
        }
    }
    // The class of the case with a bad attribute name went with the rest of its transaction.
    EXPECT_EQ(inspect().count("OBJECT_CLASS"), 0);
    // The zero counts of attributes and values, together with the class count, show that a refused
    // name undoes everything its operation had already written.
    EXPECT_EQ(inspect().count("OBJECT_ATTRIBUTE"), 0);
    EXPECT_EQ(inspect().count("OBJECT_VAL_INTEGER"), 0);
}

TEST_F(DbObjectTest, UnreadableStoredTextGivesTheDefault)
{
    runTask(dbObject::setIntValue("calcpagedatas", "id", 1, -1));
    runTask(dbObject::setDoubleValue("calcpagedatas", "interestrate", 8, -1));
    runTask(dbObject::setBoolValue("calcpagedatas", "expanded", false, -1));
    // Raw SQL replaces each stored Value with non-numeric text, NULL, or empty text. Every one of
    // these must read back as the caller's default (42, 8.5, true) rather than the stored 1, 8 and
    // false.
    const char* unreadable[] = {"'abc'", "NULL", "''"};
    for (const char* v : unreadable) {
        // Each pass overwrites the Value column in all three kind tables, so every read below sees
        // the same unreadable value.
        for (const char* t : {"OBJECT_VAL_INTEGER", "OBJECT_VAL_FLOAT", "OBJECT_VAL_BOOLEAN"})
            inspect().exec(QStringLiteral("UPDATE %1 SET Value=%2").arg(QLatin1String(t), QLatin1String(v)));
        EXPECT_EQ(runTask(dbObject::getIntValue("calcpagedatas", "id", 42, -1)), 42) << v;
        EXPECT_EQ(runTask(dbObject::getDoubleValue("calcpagedatas", "interestrate", 8.5, -1)), 8.5) << v;
        EXPECT_TRUE(runTask(dbObject::getBoolValue("calcpagedatas", "expanded", true, -1))) << v;
    }
}

TEST_F(DbObjectTest, WithoutTheStoreTablesSetsGiveFalseAndGetsFail)
{
    // With the store tables dropped, the first statement of every operation fails with SQLite's
    // "no such table".
    for (const char* t : {"OBJECT_ATTRIBUTE", "OBJECT_CLASS", "OBJECT_VAL_INTEGER", "OBJECT_VAL_FLOAT",
                          "OBJECT_VAL_BOOLEAN"})
        inspect().exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(t)));
    // Sets swallow the error and return false, while the get below throws it as a DbError that
    // carries SQLite's code and message.
    EXPECT_FALSE(runTask(dbObject::setIntValue("calcpagedatas", "id", 1, -1)));
    EXPECT_FALSE(runTask(dbObject::setBoolValue("calcpagedatas", "expanded", true, -1)));
    const DbError e = errorOf(dbObject::getIntValue("calcpagedatas", "id", -1, -1));
    EXPECT_EQ(e.code(), "SQLITE_ERROR");
    // OBJECT_CLASS is the table named because the class lookup is the first statement each
    // operation runs.
    EXPECT_EQ(e.message(), "no such table: OBJECT_CLASS");
    // Nothing is left half done by the failures.
    runTask(dbObject::checkTable());
    // checkTable recreates the dropped tables; this set can only succeed if the earlier failed
    // transactions have ended.
    EXPECT_TRUE(runTask(dbObject::setIntValue("calcpagedatas", "id", 1, -1)));
}

TEST_F(DbObjectTest, CheckTableOnACompleteDatabaseOnlyTestsExistence)
{
    // The spy records the text of each statement run from its creation until clear().
    StatementSpy spy;
    runTask(dbObject::checkTable());
    const QStringList statements = spy.statements();
    // On a complete database, checkTable runs the same sqlite_master listing ten times and issues
    // no CREATE.
    EXPECT_EQ(statements.size(), 10);
    for (const QString& s : statements)
        EXPECT_EQ(s, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name");

    // One missing table is made again with its indexes, nothing else.
    inspect().exec("DROP TABLE OBJECT_VAL_MEMO");
    spy.clear();
    runTask(dbObject::checkTable());
    const QStringList made = spy.statements().filter("CREATE");
    // Nine CREATE statements: the memo table first, then its eight indexes, with the Value index
    // last.
    EXPECT_EQ(made.size(), 9);
    EXPECT_TRUE(made.first().startsWith("CREATE TABLE[OBJECT_VAL_MEMO]("));
    EXPECT_EQ(made.last(), "CREATE INDEX [OBJECT_VAL_MEMO_Value] ON [OBJECT_VAL_MEMO]([Value])");
}

TEST_F(DbObjectTest, StatementTexts)
{
    StatementSpy spy;
    // Each operation runs its statements in one write transaction.
    auto unwrapped = [&spy] {
        // Checks the BEGIN IMMEDIATE and COMMIT pair and returns only the statements between them;
        // with fewer than two statements it returns an empty list, which makes the size assertions
        // below fail.
        QStringList s = spy.statements();
        EXPECT_GE(s.size(), 2);
        if (s.size() < 2)
            return QStringList();
        EXPECT_EQ(s.first(), "BEGIN IMMEDIATE");
        EXPECT_EQ(s.last(), "COMMIT");
        return s.mid(1, s.size() - 2);
    };
    runTask(dbObject::setIntValue("calcpagedatas", "id", 1, -1));
    QStringList s = unwrapped();
    // For a first set on an empty store, class, attribute and value each take a lookup, an insert
    // and an update that writes the columns as bound parameters; s[4] and s[7] are not checked.
    ASSERT_EQ(s.size(), 9);
    EXPECT_EQ(s[0], "SELECT [Id] FROM OBJECT_CLASS WHERE [Name]='calcpagedatas'");
    EXPECT_TRUE(s[1].startsWith("INSERT INTO OBJECT_CLASS (AddDate, ModDate, IdKey, Deleted) "
                                "VALUES(datetime('now','localtime'), datetime('now','localtime'), '"));
    EXPECT_TRUE(s[1].endsWith("', 0)"));
    // WHERE [Id]=1 is the id of the first row in each empty table; the name is only written by
    // this update, after the insert.
    EXPECT_EQ(s[2], "UPDATE [OBJECT_CLASS] SET [Name]=? WHERE [Id]=1");
    EXPECT_EQ(s[3], "SELECT [Id] FROM OBJECT_ATTRIBUTE WHERE [Name]='id' AND [TypeOfValue]=0");
    EXPECT_EQ(s[5], "UPDATE [OBJECT_ATTRIBUTE] SET [Name]=?, [TypeOfValue]=? WHERE [Id]=1");
    EXPECT_EQ(s[6], "SELECT [Id] FROM OBJECT_VAL_INTEGER WHERE [IdClass]=1 AND [IdAttribute]=1 AND [IdFile]=-1");
    EXPECT_EQ(s[8], "UPDATE [OBJECT_VAL_INTEGER] SET [IdFile]=?, [IdClass]=?, [IdAttribute]=?, [Value]=? WHERE [Id]=1");
    spy.clear();
    runTask(dbObject::setIntValue("calcpagedatas", "id", 2, -1));
    s = unwrapped();
    // The second set finds all three rows, so what remains is three lookups and one update of
    // ModDate and Value.
    ASSERT_EQ(s.size(), 4);
    EXPECT_EQ(s[3], "UPDATE [OBJECT_VAL_INTEGER] SET [ModDate]=?, [Value]=? WHERE [Id]=1");
    spy.clear();
    runTask(dbObject::getIntValue("calcpagedatas", "id", 2, -1));
    // The get runs its three lookups inside the transaction and then reads the whole value row
    // after COMMIT, using the Id it found.
    EXPECT_EQ(spy.statements(),
              (QStringList{"BEGIN IMMEDIATE", "SELECT [Id] FROM OBJECT_CLASS WHERE [Name]='calcpagedatas'",
                           "SELECT [Id] FROM OBJECT_ATTRIBUTE WHERE [Name]='id' AND [TypeOfValue]=0",
                           "SELECT [Id] FROM OBJECT_VAL_INTEGER WHERE [IdClass]=1 AND [IdAttribute]=1 AND [IdFile]=-1",
                           "COMMIT", "SELECT * FROM [OBJECT_VAL_INTEGER] WHERE [Id] = 1"}));
}

} // namespace
} // namespace storagetest
