#include "ui/main/dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "ui/main/app_info.h"

namespace {

class TQtDialogs : public TDialogs {
  public:
    QMessageBox::StandardButton Message(QWidget* parent, QMessageBox::Icon icon,
                                        const QString& caption, const QString& text,
                                        QMessageBox::StandardButtons buttons) override {
        QMessageBox box(icon, caption, text, buttons, parent);
        return static_cast<QMessageBox::StandardButton>(box.exec());
    }

    std::optional<QColor> PickColour(QWidget* parent, const QColor& initial) override {
        const QColor colour = QColorDialog::getColor(initial, parent);
        if (!colour.isValid()) {
            return std::nullopt;
        }
        return colour;
    }

    QString OpenFileName(QWidget* parent, const QString& filter) override {
        return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
    }

    bool SetUpPrinter(QWidget* parent, QPrinter& printer) override {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }
};

TQtDialogs realDialogs;
TDialogs* installedDialogs = nullptr;

QString WithFullStop(const QString& text) {
    if (!text.isEmpty() && text.back().unicode() > u'.') {
        return text + u'.';
    }
    return text;
}

}  // namespace

TDialogs& Dialogs() {
    return installedDialogs ? *installedDialogs : realDialogs;
}

void SetDialogs(TDialogs* dialogs) {
    installedDialogs = dialogs;
}

void ShowPlainMessage(QWidget* parent, const QString& text) {
    Dialogs().Message(parent, QMessageBox::NoIcon, ApplicationTitle(), text, QMessageBox::Ok);
}

void ShowErrorMessage(QWidget* parent, const std::exception& failure) {
    Dialogs().Message(parent, QMessageBox::Critical, ApplicationTitle(),
                      WithFullStop(QString::fromUtf8(failure.what())), QMessageBox::Ok);
}
