/*
 * Shows a fixed-size modal preview of a printout. A preview widget draws the pages on the dialog's
 * own portrait printer by calling the paint function the owner passes in, and a close button above
 * it accepts the dialog.
 */
#include "output/print_preview.h"

#include <QHBoxLayout>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/main/window_look.h"

TPreview::TPreview(TPaintPages paintPages, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(QStringLiteral("Vista Previa"));
    setFixedSize(587, 394);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    printer_.setPageOrientation(QPageLayout::Portrait);
    PreviewArea = new QPrintPreviewWidget(&printer_, this);
    PreviewArea->setZoomMode(QPrintPreviewWidget::FitToWidth);
    // The lambda holds its own copy of paintPages, so the caller's function object need not
    // outlive the constructor; the widget calls it whenever it needs the pages drawn.
    connect(PreviewArea, &QPrintPreviewWidget::paintRequested, this,
            [paintPages](QPrinter* printer) { paintPages(*printer); });

    Button1 = new QPushButton(QStringLiteral("&Cerrar"), this);
    Button1->setFixedSize(45, 25);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(Button1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttonRow);
    layout->addWidget(PreviewArea);
    Button1->setFocus();
}

void TPreview::showEvent(QShowEvent* event) {
    CentreOnScreen(*this);
    QDialog::showEvent(event);
}
