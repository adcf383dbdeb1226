#pragma once
// Icons of the icon font and the registry that maps their (family, package) names to
// the fonts loaded at start-up.
#include <QFont>
#include <QString>

namespace varnhold {

// One glyph of an icon font: its code point, font family and (optional) font package.
struct vqIconData {
    char32_t codePoint = 0;
    QString fontFamily{};
    QString fontPackage{};

    bool operator==(const vqIconData&) const = default;
};

class IconFonts {
public:
    // The two families of the bundled icon font (Font Awesome 5 Free). Functions, not
    // static strings: icons are also made by the initialisers of constants in other
    // files, which may run before such a string is made (an empty family then falls back
    // to the regular face, where the solid glyphs are missing).
    static QString solidFamily() { return QStringLiteral("fa-solid"); }
    static QString regularFamily() { return QStringLiteral("fa-regular"); }

    static vqIconData solid(char32_t codePoint) { return {codePoint, solidFamily(), {}}; }
    static vqIconData regular(char32_t codePoint) { return {codePoint, regularFamily(), {}}; }

    // The registry key of a family: "packages/<package>/<family>" when a package is named.
    static QString key(const QString& family, const QString& package);

    // Maps a family (and package) to a loaded font: its database family and weight.
    static void registerFamily(const QString& family, const QString& package, const QString& databaseFamily, int weight);

    // Loads fa-solid-900.ttf and fa-regular-400.ttf from fontsDir and registers the two
    // families. False when either file could not be loaded.
    static bool loadDefaults(const QString& fontsDir);

    // The font that draws the icon at the given pixel size. Unregistered families are
    // asked of the font database by their own name.
    static QFont font(const vqIconData& icon, int pixelSize);
};

} // namespace varnhold
