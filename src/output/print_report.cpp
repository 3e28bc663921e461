/*
 * Turns a table of texts into printed pages in two stages. LayOutReport first places every title,
 * stamp, caption and cell as a rectangle in tenths of a millimetre, page by page. PaintReportPage
 * later draws one such page, colouring captions and cells through ColourCell and adding borders
 * last. PrintReport joins the two for a printer: it measures the paint rectangle, lays out, scales
 * the painter from tenths of a millimetre to device dots and paints only the chosen pages.
 * PdfFileName and PrintJobName supply the names used for a PDF file and for the job.
 */
#include "output/print_report.h"

#include <QDir>
#include <QFontMetricsF>
#include <QPageRanges>
#include <QPainter>
#include <QPrinter>
#include <QStandardPaths>

namespace {

// Sizes in tenths of a millimetre.
constexpr int TextHeight = 29;  // the list's 11 screen pixels at 96 per inch
// Every title, stamp, caption and row line is 4.5 mm high, so the two stamps take 9 mm and fit
// inside the 10 mm header band.
constexpr double LineHeight = 45;
constexpr double HeaderBandHeight = 100;  // title and the two stamps
constexpr double CellPadding = 10;
constexpr double BorderWidth = 2;

const QString MakersLine = QStringLiteral("Hecho por el equipo de desarrollo del Discotario.");

// The horizontal place of one column, measured from the left edge of the printable area.
struct TColumnSpan {
    double Left;
    double Width;
};

// The columns keep their on-screen proportions and fill the whole width,
// which also leaves them centred between equal margins.
std::vector<TColumnSpan> ColumnSpans(const std::vector<TReportColumn>& columns, double width) {
    // For screen widths 100 and 300 on a width of 2000, the total is 400, so the first column
    // spans 0 to 500 and the second 500 to 2000. Each right edge comes from the running sum rather
    // than from added widths, which makes the last edge land exactly on `width`.
    double total = 0;
    for (const TReportColumn& column : columns) {
        total += column.ScreenWidth;
    }
    std::vector<TColumnSpan> spans;
    double before = 0;
    for (const TReportColumn& column : columns) {
        // When every screen width is zero, each column gets left 0 and width 0 instead of a
        // division by zero.
        const double left = total > 0 ? width * before / total : 0;
        before += column.ScreenWidth;
        const double right = total > 0 ? width * before / total : 0;
        spans.push_back({left, right - left});
    }
    return spans;
}

// Title at the top centre; the stamps one above the other at the top left,
// the date first, so that they never overlap each other or the title.
TReportPage PageHeader(const TPrintSettings& settings, const QDateTime& printedAt, double width) {
    TReportPage page;
    // The stamps take the left quarter and the title the middle half, which leaves the title
    // centred on the page. On a width of 1900 the title spans 475 to 1425.
    const double stampWidth = width / 4;
    page.Items.push_back({TReportPart::Title,
                          QRectF(stampWidth, 0, width - 2 * stampWidth, LineHeight),
                          settings.TitleText, Qt::AlignHCenter | Qt::AlignVCenter});
    double top = 0;
    const auto addStamp = [&](TReportPart part, const QString& text) {
        page.Items.push_back(
            {part, QRectF(0, top, stampWidth, LineHeight), text, Qt::AlignLeft | Qt::AlignVCenter});
        top += LineHeight;
    };
    // Stamps fill slots from the top, so with only the time chosen it sits at top 0.
    if (settings.Date) {
        addStamp(TReportPart::Date, printedAt.toString(QStringLiteral("dd/MM/yyyy")));
    }
    if (settings.Time) {
        addStamp(TReportPart::Time, printedAt.toString(QStringLiteral("HH:mm:ss")));
    }
    return page;
}

// One line of the table: the captions (row -1) or a row of the list.
void AddTableLine(TReportPage& page, const TReportTable& table,
                  const std::vector<TColumnSpan>& spans, double top, int row) {
    // Cells are read as Rows[row][c] by column position, so each row needs at least as many texts
    // as there are columns. Captions carry Row -1, the same value the item uses for parts outside
    // the table.
    for (std::size_t c = 0; c < table.Columns.size(); ++c) {
        const TReportColumn& column = table.Columns[c];
        const bool caption = row < 0;
        page.Items.push_back({caption ? TReportPart::Caption : TReportPart::Cell,
                              QRectF(spans[c].Left, top, spans[c].Width, LineHeight),
                              caption ? column.Caption : table.Rows[row][c],
                              column.Alignment | Qt::AlignVCenter, row, column.Field});
    }
}

bool IsTablePart(TReportPart part) {
    return part == TReportPart::Caption || part == TReportPart::Cell;
}

QFont ReportFont() {
    // The size is set in the painter's units, which are tenths of a millimetre once PrintReport
    // scales it, giving text 2.9 mm tall at any printer resolution.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(TextHeight);
    return font;
}

void PaintText(QPainter& painter, const TReportItem& item, const TCellStyle& style) {
    QFont font = ReportFont();
    font.setBold(style.Bold);
    painter.setFont(font);
    painter.setPen(style.Text);
    // Padding comes off the left and right only. Text too long for the remaining width is cut on
    // one line with an ellipsis, so it never runs into the next cell.
    const QRectF inner = item.Rect.adjusted(CellPadding, 0, -CellPadding, 0);
    const QFontMetricsF metrics(font, painter.device());
    painter.drawText(inner, static_cast<int>(item.Alignment) | Qt::TextSingleLine,
                     metrics.elidedText(item.Text, Qt::ElideRight, inner.width()));
}

}  // namespace

QString PrintJobName() {
    return QStringLiteral("Creado por el Discotario. ") + MakersLine;
}

QString PdfFileName(const QString& printTitle) {
    QDir folder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    if (!folder.exists()) {
        folder = QDir::home();
    }
    return folder.filePath(QStringLiteral("Discotario - %1.pdf").arg(printTitle));
}

TReport LayOutReport(const TReportTable& table, const TPrintSettings& settings,
                     const QDateTime& printedAt, QSizeF printableArea) {
    const std::vector<TColumnSpan> spans = ColumnSpans(table.Columns, printableArea.width());
    TReport report;
    report.Borders = settings.Borders;
    TReportPage page = PageHeader(settings, printedAt, printableArea.width());
    // Table lines start below the full header band even when no stamp is printed.
    double top = HeaderBandHeight;
    AddTableLine(page, table, spans, top, -1);
    top += LineHeight;
    for (int row = 0; row < static_cast<int>(table.Rows.size()); ++row) {
        // A page always takes at least one line, however small the paper.
        if (top > HeaderBandHeight && top + LineHeight > printableArea.height()) {
            // Once a page is full it is stored, and the new page gets its own header but no
            // captions.
            report.Pages.push_back(std::move(page));
            page = PageHeader(settings, printedAt, printableArea.width());
            top = HeaderBandHeight;
        }
        AddTableLine(page, table, spans, top, row);
        top += LineHeight;
    }
    // The last page is always stored, so an empty table still gives one page with its header and
    // captions.
    report.Pages.push_back(std::move(page));
    return report;
}

void PaintReportPage(QPainter& painter, const TReport& report, int page,
                     const TListAppearance& appearance) {
    // `page` must be a valid index into report.Pages.
    const std::vector<TReportItem>& items = report.Pages[page].Items;
    for (const TReportItem& item : items) {
        // The title and stamps keep black text and get no fill. Only captions and cells get the
        // colouring rule's style and a background.
        TCellStyle style{false, Qt::black, Qt::white};
        if (IsTablePart(item.Part)) {
            ColourCell(appearance, item.Row, item.Field, item.Text, style);
            painter.fillRect(item.Rect, style.Background);
        }
        PaintText(painter, item, style);
    }
    if (!report.Borders) {
        return;
    }
    // After all the fills, so that no neighbour's background covers a line.
    painter.setPen(QPen(Qt::black, BorderWidth));
    // NoBrush keeps drawRect from filling over the text already painted.
    painter.setBrush(Qt::NoBrush);
    for (const TReportItem& item : items) {
        if (IsTablePart(item.Part)) {
            painter.drawRect(item.Rect);
        }
    }
}

void PrintReport(QPrinter& printer, const TReportTable& table, const TPrintSettings& settings,
                 const QDateTime& printedAt, const TListAppearance& appearance) {
    // The paint rectangle in millimetres times ten gives tenths of a millimetre, so 190 × 277 mm
    // becomes 1900 × 2770.
    const QSizeF printableArea =
        printer.pageLayout().paintRect(QPageLayout::Millimeter).size() * 10;
    const TReport report = LayOutReport(table, settings, printedAt, printableArea);
    QPainter painter;
    // The printing layer reports its own failures; the program adds nothing.
    if (!painter.begin(&printer)) {
        return;
    }
    // Converts to device dots per tenth of a millimetre, since an inch is 254 tenths. At 1200 dpi
    // the factor is about 4.72, so a 45-unit line is about 213 dots.
    painter.scale(printer.resolution() / 254.0, printer.resolution() / 254.0);
    // The pages the person asked for in the printer dialog; none named, all.
    const QPageRanges chosen = printer.pageRanges();
    bool first = true;
    for (int page = 0; page < static_cast<int>(report.Pages.size()); ++page) {
        // Page ranges count from 1, while laid-out pages count from 0.
        if (!chosen.isEmpty() && !chosen.contains(page + 1)) {
            continue;
        }
        // newPage is called only between painted pages, so no blank page appears before the first
        // chosen page.
        if (!first) {
            printer.newPage();
        }
        first = false;
        PaintReportPage(painter, report, page, appearance);
    }
    painter.end();
}
