#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

class QKeyEvent;
class QToolButton;
class QWidget;

// What the small command windows share: the dialog frame kept above the other
// windows, the Arial 8 pt font, flat picture buttons and their pictures.

// Makes `window` a fixed-size dialog of `width` × `height` client pixels that
// stays above the other windows. `closeBox` false leaves the title bar
// without a close box.
void SetUpDialogWindow(QWidget& window, int width, int height, bool closeBox);
// Places `window`, with the frame the window manager draws around it, in the
// middle of the screen it is on.
void CentreOnScreen(QWidget& window);

// A flat button with its picture above its caption; the caption doubles as
// the name a screen reader speaks.
QToolButton* MakePictureButton(const QString& caption, const QIcon& picture, QWidget* parent);
// For a window's key handler: Enter presses the picture button of `window`
// that has the focus, as Space does and as a focused button on Windows does.
// True when it pressed one.
bool PressFocusedButton(const QKeyEvent& event, QWidget& window);

// The drawing at `path` rendered at `size` for a screen of `ratio` device
// pixels per pixel, so that it stays sharp on dense screens; an empty size
// keeps the drawing's own.
QPixmap DrawnPicture(const QString& path, QSize size, qreal ratio);

// One of the program's own pictures by its name ("export", "close"...): the
// toolbar and the command windows show the same ones.
QIcon ProgramPicture(const QString& name);
