/*
 * Supplies the real dialogs behind TDialogs and the program's message boxes. TQtDialogs hands each
 * request to a modal Qt dialog. A single file-scope instance serves unless SetDialogs installed
 * another, and Dialogs() chooses between them on every call. ShowErrorMessage turns a failure into
 * text, adds a full stop, and shows it through whichever dialogs are in force.
 */
#include "ui/main/dialogs.h"

#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "store/errors.h"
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
        // QColorDialog::getColor gives an invalid colour when the person cancels, and that becomes
        // nullopt.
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
        // The dialog writes the person's choices straight into `printer`; only an accepted dialog
        // counts as set up.
        return dialog.exec() == QDialog::Accepted;
    }
};

// Lives for the whole program, so Dialogs() always has something to return.
TQtDialogs realDialogs;
// Null means no test double is installed.
TDialogs* installedDialogs = nullptr;

// The store's texts are the companion's too, and English like the file
// errors the program has always shown. Another run holding the folder is no
// fault of a file: the person is told in the program's own language.
QString FailureText(const std::exception& failure) {
    // Folder-busy failures are picked out by their type; the folder name is decoded as a file
    // name, not as UTF-8.
    if (const auto* busy = dynamic_cast<const TFolderBusyError*>(&failure)) {
        return QStringLiteral(
                   "La carpeta de datos %1 está ocupada por otra ejecución del "
                   "Discotario; vuelve a intentarlo dentro de un momento")
            .arg(QFile::decodeName(QByteArray::fromStdString(busy->Directory())));
    }
    return QString::fromUtf8(failure.what());
}

QString WithFullStop(const QString& text) {
    // For example "Fallo" becomes "Fallo.", while a text ending in ")" or "!" sorts before "." and
    // stays as it is.
    if (!text.isEmpty() && text.back().unicode() > u'.') {
        return text + u'.';
    }
    return text;
}

}  // namespace

TDialogs& Dialogs() {
    // An installed double takes precedence; this is checked on each call, so installing one takes
    // effect at once.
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
                      WithFullStop(FailureText(failure)), QMessageBox::Ok);
}
