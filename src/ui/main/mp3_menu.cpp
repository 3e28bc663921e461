#include <QAction>

#include "ui/main/dialogs.h"
#include "ui/main/main_window.h"
#include "ui/main/media_player.h"

namespace {

// The name "Todos los Ficheros " keeps its trailing blank.
const QString SongFilter = QStringLiteral("Ficheros Mp3 (*.mp3);;Todos los Ficheros  (*)");

// Runs one step of the player; a failure is shown in the error box and ends
// the command there.
template <typename Step>
bool PlayerStep(QWidget* parent, Step step) {
    try {
        step();
        return true;
    } catch (const TMediaError& error) {
        ShowErrorMessage(parent, error);
        return false;
    }
}

}  // namespace

void TForm1::AbrirCancion1Click() {
    const QString path = Dialogs().OpenFileName(this, SongFilter);
    if (path.isEmpty()) {
        return;
    }
    if (!PlayerStep(this, [&] { MediaPlayer1().Open(path); })) {
        return;
    }
    Iniciar1->setEnabled(true);
    CerrarCancion1->setEnabled(true);
}

void TForm1::CerrarCancion1Click() {
    MediaPlayer1().Close();
    Iniciar1->setEnabled(false);
    Parar1->setEnabled(false);
    CerrarCancion1->setEnabled(false);
}

void TForm1::Iniciar1Click() {
    if (PlayerStep(this, [&] { MediaPlayer1().Play(); })) {
        Parar1->setEnabled(true);
    }
}

void TForm1::Parar1Click() {
    if (PlayerStep(this, [&] { MediaPlayer1().Stop(); })) {
        Parar1->setEnabled(false);
    }
}
