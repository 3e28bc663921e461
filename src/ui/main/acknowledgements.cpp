/*
 * Provides a picture that works as a button, and the acknowledgements window built around one.
 * TPictureButton draws its picture on first paint at its fixed size and keeps it until the pixel
 * ratio changes. TForm3 places a heading over such a button, whose click opens the idea author's
 * site and closes the window.
 */
#include "ui/main/acknowledgements.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QUrl>

#include "store/web_sites.h"
#include "ui/main/window_look.h"

namespace {

QString IdeaAuthorSite() {
    // The address is ASCII, so reading it as Latin-1 with its explicit length gives the same text
    // without needing a terminating zero.
    return QString::fromLatin1(IdeaAuthorSiteAddress.data(),
                               static_cast<qsizetype>(IdeaAuthorSiteAddress.size()));
}

}  // namespace

TPictureButton::TPictureButton(const QString& picturePath, QSize size, QWidget* parent)
    : QAbstractButton(parent), picturePath_(picturePath) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(size);
}

void TPictureButton::paintEvent(QPaintEvent*) {
    // The cached picture is drawn again on the first paint and whenever the widget's pixel ratio
    // no longer matches it, as on a screen of another density.
    if (picture_.isNull() || picture_.devicePixelRatio() != devicePixelRatioF()) {
        picture_ = DrawnPicture(picturePath_, size(), devicePixelRatioF());
    }
    QPainter painter(this);
    painter.drawPixmap(rect(), picture_);
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        // The focus frame is inset by two pixels so that it sits over the picture.
        option.rect = rect().adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void TPictureButton::keyPressEvent(QKeyEvent* event) {
    // The base class already presses the button on Space; Return and Enter click it at once, and
    // every other key goes on to the base class.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

TForm3::TForm3(QWidget* parent) : TCommandWindow(parent) {
    setWindowTitle(QStringLiteral("Agradecimientos a..."));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(378, 230);

    Label1 = new QLabel(QStringLiteral("Idea del programa concebida por:"), this);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    font.setBold(true);
    Label1->setFont(font);
    Label1->setGeometry(8, 8, 362, 20);

    Image1 = new TPictureButton(QStringLiteral(":/pictures/acknowledgements.svg"), QSize(371, 194),
                                this);
    Image1->move(4, 32);
    Image1->setAccessibleName(QStringLiteral("Visitar la página del autor de la idea"));
    Image1->setToolTip(IdeaAuthorSite());
    Label1->setBuddy(Image1);
    connect(Image1, &QAbstractButton::clicked, this, &TForm3::Image1Click);
}

void TForm3::Image1Click() {
    // Nothing to report when no browser answers: the window closes anyway.
    QDesktopServices::openUrl(QUrl(IdeaAuthorSite()));
    close();
}
