#pragma once

#include <QDateTime>
#include <QMainWindow>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "store/data_folder.h"
#include "store/platform.h"
#include "store/platform_file.h"
#include "store/title_change.h"

class QAction;
class QLabel;
class QMenu;
class QTableView;
class QTimer;
class QToolBar;
class QToolButton;
class TMediaPlayback;
class TTitleListModel;

// The main window: toolbar, menus, the platform list and the status bar.
// Handlers carry the names of the commands they serve. A command that opens
// another window only announces it through a signal: the program connects
// each one to that window's opening function, so this window knows none of
// the others.
class TForm1 : public QMainWindow {
    Q_OBJECT

  public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The shown-platform marker: the marker code of the platform the list
    // shows, "Label1" before any. Hidden; set only by LoadPlatformList.
    QLabel* Label1 = nullptr;

    // The platform list. The model's row order is the order on screen.
    QTableView* ListView1 = nullptr;
    TTitleListModel* ListModel = nullptr;

    // The four status panels: count, empty, date, clock.
    QLabel* StatusPanel[4] = {};

    QToolButton* OutlookBtn1 = nullptr;   // Playstation
    QToolButton* OutlookBtn2 = nullptr;   // Programas PC
    QToolButton* OutlookBtn3 = nullptr;   // Juegos PC
    QToolButton* OutlookBtn4 = nullptr;   // Musica
    QToolButton* OutlookBtn5 = nullptr;   // Dreamcast
    QToolButton* OutlookBtn6 = nullptr;   // Nuevo
    QToolButton* OutlookBtn8 = nullptr;   // DVD
    QToolButton* OutlookBtn10 = nullptr;  // Borrar
    QToolButton* OutlookBtn11 = nullptr;  // Exportar
    QToolButton* OutlookBtn12 = nullptr;  // Buscar
    QToolButton* OutlookBtn13 = nullptr;  // Imprimir

    QAction* Salir1 = nullptr;
    // "Deshacer", atop "&Edicion" and in the list's context menu: takes back
    // the last change of this run, which its text names.
    QAction* Deshacer1 = nullptr;
    QAction* Borrar1 = nullptr;      // "Borrar" of "&Edicion": the toolbar's delete
    QMenu* Herramientas1 = nullptr;  // hidden from start to end
    QAction* AbrirCancion1 = nullptr;
    QAction* CerrarCancion1 = nullptr;
    QAction* Iniciar1 = nullptr;
    QAction* Parar1 = nullptr;

    // The list's context menu: "&Añadir titulo" and "&Borrar titulo".
    QMenu* PopupMenu12 = nullptr;
    QAction* Aadirtitulo1 = nullptr;
    QAction* Borrartitulo1 = nullptr;

    // The changes of this run "Deshacer" can take back.
    TUndoHistory UndoHistory;
    // Shows a change just made to a data file as its list after the change
    // and keeps it for "Deshacer".
    void ChangeMade(TTitleChange change);

    QTimer* Timer1 = nullptr;
    // The current directory's data files, with the program's scrambler.
    TDataFolder DataFolder;

    // The date and clock panels read the time here; tests fix it.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

    // The music player behind the hidden menu; tests put a fake in place.
    void SetMediaPlayer(std::unique_ptr<TMediaPlayback> player);
    TMediaPlayback& MediaPlayer1();

    // Shows the platform's file in the list, in name order, nothing
    // selected, and sets the marker. Reads the file unless the list already
    // shows it as it is.
    void LoadPlatformList(TPlatform platform);
    // Writes the platform's count label and the number of rows to panel 0.
    void ShowTitleCount(TPlatform platform);
    // Both of the above: the list and its count after a change of the file.
    void ShowPlatform(TPlatform platform);
    // ShowPlatform for the person's choice of a platform, the list focused.
    void ChoosePlatform(TPlatform platform);
    // What ShowPlatform(platform) shows after a change of the titles of
    // `steps` that turned the file's version `versions.Before` into
    // `versions.After`; when the list shows the file as the change found it,
    // only the rows of those titles are read again.
    void ShowChange(TPlatform platform, const std::vector<TTitleStep>& steps,
                    const TVersionChange& versions);

    // The platform the marker names, if any.
    std::optional<TPlatform> ShownPlatform() const;
    // The selected row's name as listed in the file (Windows-1252 bytes).
    std::optional<std::string> SelectedTitleName() const;
    // Selects exactly one row and scrolls it into view.
    void SelectRow(int row);

    // Starts keeping the day's copy of the data files, then unscrambling
    // them, on a second thread, so the window shows while they are rewritten; every use of a file
    // waits for it. Once it is over, files it found unreadable as data are named in one warning.
    void FormCreate();
    bool FormCloseQuery();
    // Returns once the start's unscrambling is over.
    void WaitForDataFiles();
    // The platform's data file, once the start has made it readable.
    TPlatformFile PlatformFile(TPlatform platform);

  public slots:
    void FormActivate();
    void Timer1Timer();
    void Salir1Click();
    void Ayuda1Click();
    void OutlookBtn7Click();  // about box
    void OutlookBtn9Click();  // acknowledgements

    void OutlookBtn1Click();
    void OutlookBtn2Click();
    void OutlookBtn3Click();
    void OutlookBtn4Click();
    void OutlookBtn5Click();
    void OutlookBtn8Click();

    void OutlookBtn10Click();
    void Borrartitulo1Click();
    void Deshacer1Click();

    void OutlookBtn6Click();    // new title
    void ListView11DblClick();  // edit the selected title
    void OutlookBtn11Click();   // export
    void OutlookBtn12Click();   // search
    void Imprimir1Click();      // print
    void Opciones1Click();      // list appearance

    // The music player menu.
    void AbrirCancion1Click();
    void CerrarCancion1Click();
    void Iniciar1Click();
    void Parar1Click();

  signals:
    void NewTitleRequested();
    // The selected title of the shown platform, as its file holds it.
    void EditTitleRequested(TPlatform platform, const QString& name, const TTitleRecord& record);
    void ExportRequested();
    void SearchRequested();
    void PrintRequested();
    void OptionsRequested();
    void AcknowledgementsRequested();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void CreateToolbar();
    void CreateMenus();
    void CreateList();
    void CreateStatusBar();
    QToolButton* AddToolButton(QToolBar* toolbar, const struct TToolbarButton& entry);

    void DeleteSelectedTitle();
    bool ListShowsFileAsItIs(TPlatform platform) const;
    void ReadPlatformList(TPlatform platform);
    void UpdateUndoItem();

    // Closing scrambles the data files; failures stay silent, as at start.
    void ScrambleDataFiles();
    void WarnUnreadableDataFiles();

    std::unique_ptr<TMediaPlayback> mediaPlayer_;
    // The start's unscrambling, and what it found once it is over.
    std::future<void> unscrambling_;
    std::vector<TDataFileOutcome> startOutcomes_;
    // Platforms whose unreadable file the person has been told of.
    std::set<TPlatform> reportedUnreadable_;
    // The version of the file the list's rows were read from; nothing when a
    // read failed.
    std::optional<TFileVersion> listVersion_;
    // Set once "Salir" has scrambled the files, so a late close does not
    // scramble them a second time.
    bool ending_ = false;
};

// One button of the main window's toolbar.
struct TToolbarButton {
    QToolButton* TForm1::*Control;
    void (TForm1::*Handler)();
    // The platform whose list it shows, which also gives its hint; none for
    // a command.
    std::optional<TPlatform> Platform;
    // The picture's name; null for a button that shows its caption alone, in
    // bold.
    const char* Picture;
    // Under the picture; null for a platform's picture, which speaks its hint.
    const char* Caption;
    // At least the classic width; more where the style's margins would cut the
    // caption.
    int Width;
    // A separator comes before it.
    bool StartsGroup;
};

// The toolbar's buttons, in the order shown.
std::span<const TToolbarButton> MainToolbarButtons();
