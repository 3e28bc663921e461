/*
 * Shared helpers for window look. They set up fixed-size dialogs that stay on top, centre a window
 * on its screen's available area and make tool buttons with the caption under a 24-pixel picture.
 * The pictures are drawn in code with antialiasing on a transparent 24×24 pixmap, the same size
 * MakePictureButton gives each button's icon, so icons are shown unscaled.
 */
#include "output/window_look.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>
#include <QToolButton>
#include <QWidget>
#include <functional>

namespace {

// Both the drawn pixmaps and the buttons' icon size use this value.
constexpr int PictureSize = 24;

QIcon DrawPicture(const std::function<void(QPainter&)>& draw) {
    QPixmap pixmap(PictureSize, PictureSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return QIcon(pixmap);
}

}  // namespace

void SetUpDialogWindow(QWidget& window, int width, int height, bool closeBox) {
    Qt::WindowFlags flags =
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint;
    // Without a close box, the customize hint drops the default title-bar buttons, and the title
    // hint keeps only the caption bar.
    if (!closeBox) {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    }
    window.setWindowFlags(flags);
    window.setFont(QFont(QStringLiteral("Arial"), 8));
    window.setFixedSize(width, height);
}

void CentreOnScreen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (screen == nullptr) {
        return;
    }
    // frameGeometry includes the title bar, so the whole window is centred, not just its contents.
    // availableGeometry leaves out areas such as task bars.
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

QToolButton* MakePictureButton(const QString& caption, const QIcon& picture, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(caption);
    button->setAccessibleName(caption);
    button->setIcon(picture);
    button->setIconSize(QSize(PictureSize, PictureSize));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    return button;
}

// A sheet of paper with an arrow leaving it.
QIcon ExportPicture() {
    return DrawPicture([](QPainter& p) {
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.setBrush(Qt::white);
        // Coordinates ending in .5 put one-pixel lines on pixel centres so they stay sharp. The
        // cut top-right corner is the folded page.
        p.drawPolygon(QPolygonF({{3.5, 2.5}, {13.5, 2.5}, {17.5, 6.5}, {17.5, 21.5}, {3.5, 21.5}}));
        p.setPen(QPen(QColor(150, 150, 150), 1));
        // Draws four text lines, at y 8, 11, 14 and 17.
        for (int y = 8; y <= 18; y += 3) {
            p.drawLine(6, y, 14, y);
        }
        // The shaft starts inside the sheet at x 10, and the head reaches x 23, past the sheet's
        // edge at 17.5.
        QPainterPath arrow;
        arrow.moveTo(10, 12);
        arrow.lineTo(17, 12);
        arrow.lineTo(17, 8);
        arrow.lineTo(23, 14.5);
        arrow.lineTo(17, 21);
        arrow.lineTo(17, 17);
        arrow.lineTo(10, 17);
        arrow.closeSubpath();
        p.setPen(QPen(QColor(20, 110, 30), 1));
        p.setBrush(QColor(60, 170, 70));
        p.drawPath(arrow);
    });
}

// A red disc with a white cross.
QIcon ClosePicture() {
    return DrawPicture([](QPainter& p) {
        p.setPen(QPen(QColor(140, 20, 20), 1));
        p.setBrush(QColor(210, 45, 45));
        // A 19-pixel disc starting at 2.5 leaves a margin of 2.5 on each side of the 24-pixel
        // picture.
        p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 8), QPointF(16, 16));
        p.drawLine(QPointF(16, 8), QPointF(8, 16));
    });
}

// A magnifying glass.
QIcon SearchPicture() {
    return DrawPicture([](QPainter& p) {
        // The handle is drawn first, so the lens and its outline paint over any part of the handle
        // they share.
        p.setPen(QPen(QColor(110, 70, 30), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(14.5, 14.5), QPointF(21, 21));
        p.setPen(QPen(QColor(60, 60, 60), 2));
        p.setBrush(QColor(190, 225, 250));
        p.drawEllipse(QRectF(2.5, 2.5, 13, 13));
    });
}
