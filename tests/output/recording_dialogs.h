#pragma once

#include <QList>
#include <functional>

#include "ui/main/dialogs.h"

// Answers every box with OK and remembers what it showed; `onMessage` lets a
// test look at the windows while a box is up.
class TRecordingDialogs : public TDialogs {
  public:
    struct TShownMessage {
        QMessageBox::Icon Icon;
        QString Caption;
        QString Text;
        QMessageBox::StandardButtons Buttons;
    };

    QList<TShownMessage> Messages;
    std::function<void()> onMessage;

    QMessageBox::StandardButton Message(QWidget*, QMessageBox::Icon icon, const QString& caption,
                                        const QString& text,
                                        QMessageBox::StandardButtons buttons) override {
        Messages.append({icon, caption, text, buttons});
        if (onMessage) {
            onMessage();
        }
        return QMessageBox::Ok;
    }
    std::optional<QColor> PickColour(QWidget*, const QColor&) override { return std::nullopt; }
    QString OpenFileName(QWidget*, const QString&) override { return {}; }
    bool SetUpPrinter(QWidget*, QPrinter&) override { return false; }
};
