#include "ui/options/colour_box.h"

#include <QKeyEvent>
#include <QMouseEvent>

TColourBox::TColourBox(TShows shows, const QString& name, QWidget* parent)
    : QLineEdit(parent), shows_(shows) {
    if (shows_ == TShows::Text) {
        setText(QStringLiteral("  Prueba"));
    }
    setReadOnly(true);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(name);
    setAccessibleDescription(QStringLiteral("Espacio o Intro para elegir el color"));
    ShowColour(clNone);
}

void TColourBox::ShowColour(TColor colour) {
    shown_ = colour;
    // A thin single line instead of the sunken frame keeps the box flat; it
    // takes the highlight colour while the box has the keyboard focus.
    QString style = QStringLiteral("QLineEdit { border: 1px solid palette(mid); padding: 0px;");
    if (colour != clNone) {
        TCellStyle sample;
        (shows_ == TShows::Background ? sample.Background : sample.Text) = ToQColor(colour);
        // Shown as the list shows it, so that a dark desktop cannot hide it.
        KeepChosenPartner(sample);
        style += QStringLiteral(" color: %1; background-color: %2;")
                     .arg(sample.Text.name(), sample.Background.name());
    }
    setStyleSheet(style +
                  QStringLiteral(" } QLineEdit:focus { border: 2px solid palette(highlight); }"));
    // Replacing a style sheet gives the box the application's font instead of
    // its window's.
    setFont(parentWidget()->font());
}

void TColourBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit clicked();
    }
}

// The first press of a double click has already asked for a colour; the
// second one must not select the sample word.
void TColourBox::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

void TColourBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit clicked();
            break;
        default:
            QLineEdit::keyPressEvent(event);
    }
}
