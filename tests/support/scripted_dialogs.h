#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>
#include <vector>

#include "ui/main/dialogs.h"

// A message box a window asked for.
struct TShownMessage {
    QMessageBox::Icon Icon;
    QString Caption;
    QString Text;
    QMessageBox::StandardButtons Buttons;
};

// Answers every message box with OK and remembers each one; `OnMessage`, when
// set, runs while the box is up so a test can look at the windows then. The
// colour, file and printer dialogs are cancelled; a test that needs another
// answer derives and overrides the one it needs.
class TScriptedDialogs : public TDialogs {
  public:
    std::vector<TShownMessage> Shown;
    std::function<void()> OnMessage;

    QMessageBox::StandardButton Message(QWidget*, QMessageBox::Icon icon, const QString& caption,
                                        const QString& text,
                                        QMessageBox::StandardButtons buttons) override {
        Shown.push_back({icon, caption, text, buttons});
        if (OnMessage) {
            OnMessage();
        }
        return QMessageBox::Ok;
    }
    std::optional<QColor> PickColour(QWidget*, const QColor&) override { return std::nullopt; }
    QString OpenFileName(QWidget*, const QString&) override { return {}; }
    bool SetUpPrinter(QWidget*, QPrinter&) override { return false; }
};
