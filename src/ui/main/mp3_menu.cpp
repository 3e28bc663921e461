#include "ui/main/main_window.h"
#include "ui/main/media_player.h"

void TForm1::AbrirCancion1Click() {}

void TForm1::CerrarCancion1Click() {}

void TForm1::Iniciar1Click() {}

void TForm1::Parar1Click() {}

std::unique_ptr<TMediaPlayback> MakeMediaPlayback() { return nullptr; }
