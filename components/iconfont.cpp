/*
 * Loads font files into Qt's application font database once per path. It keeps a registry from an
 * icon's family and package key to the database family and weight that draw it. loadDefaults fills
 * the registry for the two bundled faces, and font reads it for each icon. An icon drawn before
 * its family is registered asks the database for its own family name instead.
 */
#include "components/iconfont.h"

#include <QDir>
#include <QFontDatabase>
#include <QHash>
#include <QStringList>
#include <utility>

namespace varnhold {

namespace {
struct Entry {
    QString databaseFamily;
    int weight = 400;
};

QHash<QString, Entry>& registry()
{
    // The registry is a static local, so it is made on first use, whatever order other files'
    // initialisers run in.
    static QHash<QString, Entry> r;
    return r;
}

// addApplicationFont of the same file twice gives two entries; keep one per path.
QHash<QString, QStringList>& loadedFiles()
{
    static QHash<QString, QStringList> files;
    return files;
}

QStringList loadFont(const QString& path)
{
    auto& files = loadedFiles();
    if (auto it = files.find(path); it != files.end())
        return *it;
    const int id = QFontDatabase::addApplicationFont(path);
    // A failed load is not cached, so a later call with the same path tries again.
    if (id < 0)
        return {};
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    files.insert(path, families);
    return families;
}
} // namespace

QString IconFonts::key(const QString& family, const QString& package)
{
    return package.isEmpty() ? family : QStringLiteral("packages/") + package + u'/' + family;
}

void IconFonts::registerFamily(const QString& family, const QString& package, const QString& databaseFamily, int weight)
{
    registry().insert(key(family, package), Entry{databaseFamily, weight});
}

bool IconFonts::loadDefaults(const QString& fontsDir)
{
    // Both files carry the family "Font Awesome 5 Free"; the weight tells them apart.
    const std::pair<QString, std::pair<QString, int>> files[] = {
        {QStringLiteral("fa-solid-900.ttf"), {solidFamily(), 900}},
        {QStringLiteral("fa-regular-400.ttf"), {regularFamily(), 400}},
    };
    bool ok = true;
    for (const auto& [file, target] : files) {
        const QStringList families = loadFont(QDir(fontsDir).filePath(file));
        // A missing file does not stop the loop: the other face is still registered, and only the
        // result turns false.
        if (families.isEmpty()) {
            ok = false;
            continue;
        }
        // The family is registered under the file's first reported family; the weight is what
        // separates the two faces that share that name.
        registerFamily(target.first, {}, families.first(), target.second);
    }
    return ok;
}

QFont IconFonts::font(const vqIconData& icon, int pixelSize)
{
    QFont font;
    const auto it = registry().constFind(key(icon.fontFamily, icon.fontPackage));
    if (it != registry().constEnd()) {
        font.setFamilies({it->databaseFamily});
        font.setWeight(QFont::Weight(it->weight));
    } else {
        font.setFamilies({icon.fontFamily});
    }
    font.setItalic(false);
    // A size of zero or below is raised to 1; for example, pixelSize -4 gives a 1-pixel font.
    font.setPixelSize(std::max(1, pixelSize));
    return font;
}

} // namespace varnhold
