// Grabs the charts with the calculator's default values, a few other calculations and the
// empty states to PNG files, so that anyone can look at them: chart_gallery [folder].
#include "calculator/charts/chartanimation.h"
#include "calculator/charts/smallgraphs.h"
#include "calculator/charts/velqchartlinesarea.h"
#include "calculator/charts/vqchartpie.h"
#include "components/kit.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <cstdio>
#include <functional>
#include <memory>

using namespace varnhold;

namespace {

// One amber for deposits and one light green for interest, both fully opaque, used on every page.
constexpr QRgb kAmber = 0xFFFFC107;
constexpr QRgb kLightGreen = 0xFF8BC34A;

// main sets the folder before any page is saved; each PNG that cannot be written adds one failure,
// and any failure makes the exit status 1.
QString outDir;
int failures = 0;

// Paints through a function, optionally enlarged (the 40 x 20 graphs are hard to see).
class Painted : public QWidget {
public:
    // The fixed size is the unscaled size times the zoom, so the scaled painting fills it exactly:
    // 40 x 20 at 6 gives 240 x 120.
    Painted(QSize size, double zoom, std::function<void(QPainter&)> paint)
        : m_zoom(zoom)
        , m_paint(std::move(paint))
    {
        setFixedSize(size * zoom);
    }

protected:
    // Scaling the painter first lets the function paint in unscaled coordinates, the same ones the
    // graphs use at their own size.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.scale(m_zoom, m_zoom);
        m_paint(p);
    }

private:
    double m_zoom;
    std::function<void(QPainter&)> m_paint;
};

// A white page of captioned cells, `columns` to a row.
class Page {
public:
    // The unique_ptr owns the root; the grid and every added widget become its children and are
    // deleted with it.
    explicit Page(int columns)
        : m_columns(columns)
    {
        m_root = std::make_unique<QWidget>();
        m_root->setAutoFillBackground(true);
        QPalette pal = m_root->palette();
        pal.setColor(QPalette::Window, Qt::white);
        m_root->setPalette(pal);
        m_grid = new QGridLayout(m_root.get());
        m_grid->setContentsMargins(12, 12, 12, 12);
        m_grid->setHorizontalSpacing(24);
        m_grid->setVerticalSpacing(6);
    }

    void add(const QString& caption, QWidget* widget)
    {
        // Each item takes two grid rows, the caption above the widget: with 3 columns the fifth
        // item (count 4) gets caption row 2, widget row 3, column 1.
        const int row = (m_count / m_columns) * 2;
        const int col = m_count % m_columns;
        auto* label = new QLabel(caption);
        QFont f = label->font();
        f.setPixelSize(10);
        label->setFont(f);
        label->setStyleSheet(QStringLiteral("color: #888"));
        m_grid->addWidget(label, row, col, Qt::AlignLeft | Qt::AlignBottom);
        m_grid->addWidget(widget, row + 1, col, Qt::AlignLeft | Qt::AlignTop);
        ++m_count;
    }

    // `shown` runs once the page is on screen and active (focus needs both).
    void save(const QString& name, const std::function<void()>& shown = {})
    {
        // Sizing the root to its hint before showing it makes the grab cover every cell.
        m_root->resize(m_root->sizeHint());
        m_root->show();
        m_root->activateWindow();
        // A window that does not become active is only reported; the page is still grabbed and
        // saved, without counting a failure.
        if (!QTest::qWaitForWindowActive(m_root.get()))
            std::fprintf(stderr, "chart_gallery: %s: the window did not become active\n", qPrintable(name));
        if (shown)
            shown();
        // Three passes of the event loop give pending layout and paint events, including those
        // caused by `shown`, a chance to run before the grab.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        const QString path = QDir(outDir).filePath(name + QStringLiteral(".png"));
        if (!m_root->grab().save(path)) {
            std::fprintf(stderr, "chart_gallery: cannot write %s\n", qPrintable(path));
            ++failures;
        }
    }

private:
    std::unique_ptr<QWidget> m_root;
    QGridLayout* m_grid;
    int m_columns;
    int m_count = 0;
};

// The pie comes straight from calculateRows, using the last row's cumulative deposits and
// interest; with no rows both items are 0.
seriePieCharts pieOf(const dataCompoundInterestValues& values)
{
    const auto rows = calculateRows(values);
    seriePieCharts pie;
    pie.add("Total des dépots", rows.empty() ? 0 : rows.back().sumDeposits, kAmber);
    pie.add("Intérêts cumulés", rows.empty() ? 0 : rows.back().sumInterests, kLightGreen);
    return pie;
}

// Ending the wait and setting the animation to its full duration show the finished pie at once.
VqChartPie* pie(const seriePieCharts& data)
{
    auto* p = new VqChartPie(data);
    p->endWaiting();
    p->animation()->setCurrentTime(ChartAnimation::durationMs());
    return p;
}

void hover(QWidget* w, QPointF at)
{
    // A plain mouse move with no buttons held, sent synchronously, so the pie reacts to the
    // pointer before the page is shown.
    QMouseEvent e(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void pies()
{
    Page page(3);
    page.add("defaults (33000 / 55117.25): 37.45 % and 62.55 %", pie(pieOf({})));
    auto* touched = pie(pieOf({}));
    hover(touched, pointAtAngle(touched->centre(), 49, 110));
    page.add("second section under the pointer (to 65.8, title 12)", touched);
    auto* focused = pie(pieOf({}));
    page.add("focused, first section chosen with the keyboard", focused);
    page.add("rate 0: one section, the whole ring", pie(pieOf({3000, 1500, 20, 0})));
    seriePieCharts negative;
    negative.add("Total des dépots", -300, kAmber);
    negative.add("Intérêts cumulés", 900, kLightGreen);
    page.add("deposits negative, total positive: interest alone", pie(negative));
    // The lambda runs at once; 275 is half of the 550 ms, and pausing keeps the animation frozen
    // there for the grab.
    page.add("half way through the 550 ms animation", [] {
        auto* p = new VqChartPie(pieOf({}));
        p->endWaiting();
        p->animation()->setCurrentTime(275);
        p->animation()->pause();
        return p;
    }());
    // This pie never gets endWaiting, so it keeps its waiting state, which is what the caption
    // shows.
    page.add("empty: the first second", new VqChartPie({}));
    page.add("empty: after the first second", pie({}));
    seriePieCharts below;
    below.add("a", -5, kAmber);
    page.add("no positive item, total not 0: an empty box", pie(below));
    // Focus and the key press need an active window, so they run in `shown`; the page still owns
    // `focused` at that point.
    page.save("charts_pie", [focused] {
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_Space);
    });
}

velqChartLinesAreaWidget* evolution(velqChartLinesArea& chart, const dataCompoundInterestValues& values, QWidget* keep)
{
    // Adding the deposit series before the interest series makes series[0] and series[1] the ones
    // the loop below fills.
    chart.series.addSerie(0xCCFFC107, kAmber, "deposit", "Total des dépots");
    chart.series.addSerie(0xCC8BC34A, kLightGreen, "interest", "Intérêts cumulés");
    chart.legend.add("Total des dépots", kAmber);
    chart.legend.add("Intérêts cumulés", kLightGreen);
    for (const auto& r : calculateRows(values)) {
        chart.series.series[0].add(r.year, r.sumDeposits);
        chart.series.series[1].add(r.year, r.sumInterests);
    }
    chart.animate = false;
    auto* w = chart.widget(170, 480.0);
    // The widget gets `keep` as its parent; here that is nullptr, and page.add then places it in
    // the grid.
    w->setParent(keep);
    return w;
}

void evolutions()
{
    Page page(2);
    // The chart objects stay in this vector until evolutions() returns, after the page has been
    // saved.
    std::vector<std::unique_ptr<velqChartLinesArea>> charts;
    auto add = [&](const QString& caption, const dataCompoundInterestValues& values) {
        charts.push_back(std::make_unique<velqChartLinesArea>(true));
        page.add(caption, evolution(*charts.back(), values, nullptr));
    };
    add("defaults: 20 years, top tick 88,1K", {});
    add("30 years (step 3)", {3000, 1500, 30, 8});
    add("the largest amounts: 9 999 999, 99 999, 30 years, 99 %", {9999999, 99999, 30, 99});
    add("regular deposit -1500 over 8 years", {3000, -1500, 8, 8});
    add("one year: a column", {3000, 1500, 1, 8});
    // Duration 0 is invalid, so calculateRows returns no rows and the chart shows its empty form.
    add("no rows (invalid values): ticks 0, 0, 0", {3000, 1500, 0, 8});
    page.save("charts_evolution");
}

void smallGraphs()
{
    Page page(4);
    const QRectF box(0, 0, kSmallGraphWidth, kSmallGraphHeight);
    // Each calculation fills four cells: both graphs at their own size, then each one repainted
    // through its static paint, six times larger.
    auto both = [&](const QString& caption, const dataCompoundInterestValues& v) {
        page.add(caption + " (sparkline)", new SparklineInterestEvolutionGraph(v));
        // The lambda copies v and box, since it runs on later paints, after `both` has returned.
        page.add("x 6", new Painted(QSize(40, 20), 6, [v, box](QPainter& p) {
                     SparklineInterestEvolutionGraph::paint(p, box, v);
                 }));
        page.add(caption + " (phone)", new CompoundInterestEvolutionGraph(v));
        page.add("x 6", new Painted(QSize(40, 20), 6, [v, box](QPainter& p) {
                     CompoundInterestEvolutionGraph::paint(p, box, v);
                 }));
    };
    both("defaults", {});
    both("30 years, 99 %", {9999999, 99999, 30, 99});
    both("rate 0", {3000, 1500, 20, 0});
    both("one year", {3000, 1500, 1, 8});
    both("duration 0", {3000, 1500, 0, 8});
    page.save("charts_smallgraphs");
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform must be set before QApplication is built, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(BRIMVALE_GALLERY_DIR);
    QDir().mkpath(outDir);
    // Missing icon fonts are only reported and do not count as a failure.
    if (!initKit(QStringLiteral(BRIMVALE_DATA_DIR)))
        std::fprintf(stderr, "chart_gallery: icon fonts missing in %s/fonts\n", BRIMVALE_DATA_DIR);
    // Still pictures: the data shows at once.
    ChartAnimation::setDurationForTests(0);
    // With a duration of 0 every animation ends at once; the default comes back before the pies,
    // so their waiting and half-way states use the real timing.
    smallGraphs();
    evolutions();
    ChartAnimation::setDurationForTests(std::nullopt);
    pies();
    std::printf("chart_gallery: PNG files in %s\n", qPrintable(outDir));
    return failures ? 1 : 0;
}
