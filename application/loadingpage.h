#pragma once
// The home page while the start-up chain runs: the splash picture on blue and a thin bar
// that follows the start-up progress; on phones the product's name, maker and version at
// the top right. Its first build sets the currency values the amount formatters read.
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace varnhold {
class VqText;
}

namespace brimvale {

class loadingPage : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb background = 0xFF0094FF;
    static constexpr QRgb blankColor = 0xFFFAFAFA; // before it shows: the main window's page
    static constexpr QRgb barColor = 0xFFFFC107;   // amber
    static constexpr QRgb barTrack = 0xFF505050;   // grey 80
    static constexpr int barHeight = 2;
    static constexpr int titleTop = 100;  // the phone's name, from the top
    static constexpr int titleRight = 20; // and from the right

    explicit loadingPage(QWidget* parent = nullptr);

    // Takes the progress and the window's aspect ratio again; sets the locale values once.
    void build();
    // The lines under the picture that say why the start-up stopped (none: it goes on).
    void setFailure(const QStringList& lines);
    QString failure() const { return m_failure.join(u'\n'); }
    // On the desktop the page is drawn only once the start-up has run this long (or has
    // failed): a quick start's first frame is the main window.
    static constexpr int revealDelayMs = 180;
    bool revealed() const { return m_revealed; }
    void setRevealDelayForTests(int ms);

    double aspectRatio() const { return m_aspectRatio; }
    // value / max when max > 0, else 0.
    static double barFraction(double value, double max);

    // The currency symbol and decimals of the locale (2 when its format shows none).
    void initLocalizations(const QString& localeName);
    static int currencyDecimals(const QLocale& locale);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // A window that changes size (the phone set-up shrinks it) changes the ratio too.
    void resizeEvent(QResizeEvent* event) override;

private:
    bool m_localeSet = false;
    double m_aspectRatio = 1;
    void reveal();
    void buildTitle();
    void placeTitle();

    QPixmap m_splash;
    QStringList m_failure;
    bool m_revealed = false;
    class QTimer* m_revealTimer = nullptr;
    varnhold::VqText* m_title = nullptr; // phones only; named "title" for tests
    QString m_shownVersion;
};

} // namespace brimvale
