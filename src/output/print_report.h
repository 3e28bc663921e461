#pragma once

#include <QDateTime>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

#include "ui/main/appearance.h"

class QPainter;
class QPrinter;

// What the print window chooses before each print or preview.
struct TPrintSettings {
    QString TitleText;
    bool Date = false;     // date stamp at the top left
    bool Time = false;     // time stamp at the top left
    bool Borders = false;  // single-line cell borders
};

// One column of the printed table.
struct TReportColumn {
    int Field = FieldName;  // the column's own field, whatever its position
    QString Caption;
    int ScreenWidth = 0;  // its share of the page width
    Qt::Alignment Alignment = Qt::AlignLeft;
};

// The list as the person sees it: columns in their on-screen order, rows in
// their on-screen order, each row's texts in the columns' order.
struct TReportTable {
    std::vector<TReportColumn> Columns;
    std::vector<std::vector<QString>> Rows;
};

enum class TReportPart { Title, Date, Time, Caption, Cell };

// One text placed on a page. Rectangles are in tenths of a millimetre from
// the top left corner of the printable area.
struct TReportItem {
    TReportPart Part = TReportPart::Cell;
    QRectF Rect;
    QString Text;
    Qt::Alignment Alignment = Qt::AlignLeft;
    int Row = -1;           // the list's row of a cell; -1 for everything else
    int Field = FieldName;  // the column's field of a caption or a cell
};

struct TReportPage {
    std::vector<TReportItem> Items;
};

// Where everything goes, decided before anything is painted.
struct TReport {
    std::vector<TReportPage> Pages;
    bool Borders = false;
};

// The print job's name: "Creado por el Discotario." and who made it.
QString PrintJobName();

// The file a printout to PDF is offered under: "Discotario - ", the list's
// print title and ".pdf", in the person's documents folder (the home folder
// when there is none).
QString PdfFileName(const QString& printTitle);

// Lays the table out on portrait pages of `printableArea` (tenths of a
// millimetre): title and stamps on every page, the captions once at the top
// of the first page, as many whole rows per page as fit.
TReport LayOutReport(const TReportTable& table, const TPrintSettings& settings,
                     const QDateTime& printedAt, QSizeF printableArea);

// Paints one page with `painter` working in tenths of a millimetre; every
// caption and cell is coloured by the list's colouring rule.
void PaintReportPage(QPainter& painter, const TReport& report, int page,
                     const TListAppearance& appearance);

// Lays out the report for `printer`'s page and paints the pages chosen there
// (all when none are), one document, all within the call. Printer, preview
// and PDF output all come through here.
void PrintReport(QPrinter& printer, const TReportTable& table, const TPrintSettings& settings,
                 const QDateTime& printedAt, const TListAppearance& appearance);
