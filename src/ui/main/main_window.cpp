#include "ui/main/main_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QTableView>

#include "ui/main/media_player.h"

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    Label1 = new QLabel(QStringLiteral("Label1"), this);
    Label1->hide();
    ListView1 = new QTableView(this);
    setCentralWidget(ListView1);
}

TForm1::~TForm1() = default;

void TForm1::SetMediaPlayer(std::unique_ptr<TMediaPlayback> player) {
    mediaPlayer_ = std::move(player);
}
TMediaPlayback& TForm1::MediaPlayer1() { return *mediaPlayer_; }
void TForm1::LoadPlatformList(TPlatform) {}
void TForm1::ShowTitleCount(TPlatform) {}
void TForm1::ClearPlatformList() {}
std::optional<TPlatform> TForm1::ShownPlatform() const { return std::nullopt; }
std::optional<std::string> TForm1::SelectedTitleName() const { return std::nullopt; }
void TForm1::SelectRow(int) {}
void TForm1::FormCreate() {}
bool TForm1::FormCloseQuery() { return true; }
void TForm1::FormActivate() {}
void TForm1::Timer1Timer() {}
void TForm1::Salir1Click() {}
void TForm1::Ayuda1Click() {}
void TForm1::OutlookBtn7Click() {}
void TForm1::OutlookBtn9Click() {}
void TForm1::OutlookBtn1Click() {}
void TForm1::OutlookBtn2Click() {}
void TForm1::OutlookBtn3Click() {}
void TForm1::OutlookBtn4Click() {}
void TForm1::OutlookBtn5Click() {}
void TForm1::OutlookBtn8Click() {}
void TForm1::OutlookBtn10Click() {}
void TForm1::Borrartitulo1Click() {}
void TForm1::closeEvent(QCloseEvent* event) { event->accept(); }
void TForm1::changeEvent(QEvent* event) { QMainWindow::changeEvent(event); }
