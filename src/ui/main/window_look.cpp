#include "ui/main/window_look.h"

#include <QFont>
#include <QScreen>
#include <QToolButton>
#include <QWidget>

constexpr int PictureSize = 24;

void SetUpDialogWindow(QWidget& window, int width, int height, bool closeBox) {
    Qt::WindowFlags flags =
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint;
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

QIcon ProgramPicture(const QString& name) {
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(name));
}
