#pragma once

#include <QColor>
#include <QMessageBox>
#include <QString>
#include <exception>
#include <optional>

class QPrinter;
class QWidget;

// Everything that waits for a person goes through here, so a test can put a
// scripted double in place of the real boxes and dialogs.
class TDialogs {
  public:
    virtual ~TDialogs() = default;

    virtual QMessageBox::StandardButton Message(QWidget* parent, QMessageBox::Icon icon,
                                                const QString& caption, const QString& text,
                                                QMessageBox::StandardButtons buttons) = 0;
    // The colour picked, or nothing when the person cancels.
    virtual std::optional<QColor> PickColour(QWidget* parent, const QColor& initial) = 0;
    // The file chosen, or the empty text when the person cancels.
    virtual QString OpenFileName(QWidget* parent, const QString& filter) = 0;
    // True when the person confirms the printer dialog.
    virtual bool SetUpPrinter(QWidget* parent, QPrinter& printer) = 0;
};

// The dialogs in force: the real ones unless a test installed its own.
TDialogs& Dialogs();
// Installs `dialogs` (nullptr restores the real ones); the caller keeps ownership.
void SetDialogs(TDialogs* dialogs);

// The program's message boxes, all through Dialogs().
// Plain box: the application's title as caption, one OK button.
void ShowPlainMessage(QWidget* parent, const QString& text);
// Error box for a failure that ends a command (a file not written, a song
// not played): error icon, the application's title as caption, the
// failure's text with a full stop added when its last character sorts after
// "." in byte order.
void ShowErrorMessage(QWidget* parent, const std::exception& failure);
