#include "ui/main/main_window.h"

#include <sys/resource.h>
#include <unistd.h>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "store/cp1252.h"
#include "store/errors.h"
#include "store/folder_copies.h"
#include "ui/main/about_box.h"
#include "ui/main/app_info.h"
#include "ui/main/dialogs.h"
#include "ui/main/help_page.h"
#include "ui/main/media_player.h"
#include "ui/main/regional.h"
#include "ui/main/text.h"
#include "ui/main/title_list_delegate.h"
#include "ui/main/title_list_model.h"
#include "ui/main/title_list_view.h"
#include "ui/main/window_look.h"

namespace {

constexpr int ClientWidth = 589;
constexpr int ClientHeight = 405;
constexpr int ToolbarHeight = 54;
constexpr int ButtonHeight = 37;
constexpr int StatusBarHeight = 19;
constexpr int RowHeight = 13;

// The scrambler as the program sets it; a refused value from the
// environment falls back to the built-in key and password.
TCryptFile ProgramCryptFile() {
    try {
        return MakeProgramCryptFile();
    } catch (const TCryptSettingError&) {
        TCryptFile cryp;
        cryp.SetIntKey(TCryptFile::DefaultIntKey);
        cryp.SetPassword(TCryptFile::DefaultPassword);
        return cryp;
    }
}

}  // namespace

std::span<const TToolbarButton> MainToolbarButtons() {
    using enum TPlatform;
    static constexpr TToolbarButton buttons[] = {
        {&TForm1::OutlookBtn6, &TForm1::OutlookBtn6Click, {}, "new", "Nuevo", 40, false},
        {&TForm1::OutlookBtn10, &TForm1::OutlookBtn10Click, {}, "delete", "Borrar", 40, false},
        {&TForm1::OutlookBtn11, &TForm1::OutlookBtn11Click, {}, "export", "Exportar", 43, true},
        {&TForm1::OutlookBtn12, &TForm1::OutlookBtn12Click, {}, "search", "Buscar", 43, false},
        {&TForm1::OutlookBtn13, &TForm1::Imprimir1Click, {}, "print", "Imprimir", 43, false},
        {&TForm1::OutlookBtn3, &TForm1::OutlookBtn3Click, plPcGames, "pc-games", nullptr, 40, true},
        {&TForm1::OutlookBtn2, &TForm1::OutlookBtn2Click, plPcPrograms, "pc-programs", nullptr, 40,
         false},
        {&TForm1::OutlookBtn4, &TForm1::OutlookBtn4Click, plMusic, "music", nullptr, 40, false},
        {&TForm1::OutlookBtn8, &TForm1::OutlookBtn8Click, plDvd, nullptr, "DVD", 40, false},
        {&TForm1::OutlookBtn1, &TForm1::OutlookBtn1Click, plPlayStation, "playstation", nullptr, 40,
         false},
        {&TForm1::OutlookBtn5, &TForm1::OutlookBtn5Click, plDreamcast, "dreamcast", nullptr, 40,
         false},
    };
    return buttons;
}

TForm1::TForm1(QWidget* parent) : QMainWindow(parent), DataFolder({}, ProgramCryptFile()) {
    setWindowTitle(ApplicationTitle());
    setWindowIcon(ApplicationIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setContextMenuPolicy(Qt::NoContextMenu);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    setFont(font);

    CreateMenus();
    CreateToolbar();
    CreateList();
    CreateStatusBar();

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    Timer1->start();

    // The client area lies below the menu bar, as on the desktop it comes from.
    setFixedSize(ClientWidth, ClientHeight + menuBar()->sizeHint().height());
    if (const QScreen* desktop = screen()) {
        move(desktop->availableGeometry().center() - rect().center());
    }
}

TForm1::~TForm1() = default;

void TForm1::CreateMenus() {
    const auto addItem = [this](QMenu* menu, const QString& caption, const QString& icon,
                                void (TForm1::*handler)()) {
        QAction* item = icon.isEmpty() ? menu->addAction(caption)
                                       : menu->addAction(ProgramPicture(icon), caption);
        connect(item, &QAction::triggered, this, handler);
        return item;
    };

    QMenu* archivo = menuBar()->addMenu(QStringLiteral("&Archivo"));
    addItem(archivo, QStringLiteral("Nuevo"), QStringLiteral("new"), &TForm1::OutlookBtn6Click);
    archivo->addSeparator();
    addItem(archivo, QStringLiteral("Exportar"), QStringLiteral("export"),
            &TForm1::OutlookBtn11Click);
    addItem(archivo, QStringLiteral("Imprimir"), QStringLiteral("print"), &TForm1::Imprimir1Click);
    archivo->addSeparator();
    Salir1 = addItem(archivo, QStringLiteral("Salir"), {}, &TForm1::Salir1Click);

    QMenu* edicion = menuBar()->addMenu(QStringLiteral("&Edicion"));
    Deshacer1 = addItem(edicion, QStringLiteral("Deshacer"), {}, &TForm1::Deshacer1Click);
    Deshacer1->setShortcut(QKeySequence::Undo);
    Deshacer1->setEnabled(false);
    edicion->addSeparator();
    addItem(edicion, QStringLiteral("Buscar"), QStringLiteral("search"),
            &TForm1::OutlookBtn12Click);
    Borrar1 = addItem(edicion, QStringLiteral("Borrar"), QStringLiteral("delete"),
                      &TForm1::OutlookBtn10Click);
    edicion->addSeparator();
    addItem(edicion, QStringLiteral("&Opciones"), {}, &TForm1::Opciones1Click);

    Herramientas1 = menuBar()->addMenu(QStringLiteral("&Herramientas"));
    QMenu* player = Herramientas1->addMenu(QStringLiteral("&Reproductor Mp3"));
    AbrirCancion1 =
        addItem(player, QStringLiteral("&Abrir Cancion"), {}, &TForm1::AbrirCancion1Click);
    CerrarCancion1 =
        addItem(player, QStringLiteral("&Cerrar Cancion"), {}, &TForm1::CerrarCancion1Click);
    player->addSeparator();
    Iniciar1 = addItem(player, QStringLiteral("&Iniciar"), {}, &TForm1::Iniciar1Click);
    Parar1 = addItem(player, QStringLiteral("&Parar"), {}, &TForm1::Parar1Click);
    for (QAction* item : {CerrarCancion1, Iniciar1, Parar1}) {
        item->setEnabled(false);
    }
    Herramientas1->menuAction()->setVisible(false);

    QMenu* ayuda = menuBar()->addMenu(QStringLiteral("A&yuda"));
    addItem(ayuda, QStringLiteral("Ayuda"), QStringLiteral("help"), &TForm1::Ayuda1Click);
    addItem(ayuda, QStringLiteral("Agradecimientos"), QStringLiteral("thanks"),
            &TForm1::OutlookBtn9Click);
    ayuda->addSeparator();
    addItem(ayuda, QStringLiteral("Acerca de..."), QStringLiteral("about"),
            &TForm1::OutlookBtn7Click);

    PopupMenu12 = new QMenu(this);
    Aadirtitulo1 =
        addItem(PopupMenu12, QStringLiteral("&Añadir titulo"), {}, &TForm1::OutlookBtn6Click);
    Borrartitulo1 =
        addItem(PopupMenu12, QStringLiteral("&Borrar titulo"), {}, &TForm1::Borrartitulo1Click);
    PopupMenu12->addSeparator();
    PopupMenu12->addAction(Deshacer1);
}

QToolButton* TForm1::AddToolButton(QToolBar* toolbar, const TToolbarButton& entry) {
    auto* button = new QToolButton(toolbar);
    button->setAutoRaise(true);
    if (entry.Caption) {
        button->setText(QString::fromUtf8(entry.Caption));
    }
    if (entry.Picture) {
        button->setIcon(ProgramPicture(QString::fromLatin1(entry.Picture)));
        button->setIconSize(entry.Caption ? QSize(20, 20) : QSize(28, 28));
        button->setToolButtonStyle(entry.Caption ? Qt::ToolButtonTextUnderIcon
                                                 : Qt::ToolButtonIconOnly);
    } else {
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        QFont bold = button->font();
        bold.setBold(true);
        bold.setPixelSize(13);
        button->setFont(bold);
    }
    if (entry.Platform) {
        const QString hint = FromCp1252(ToolbarHint(*entry.Platform));
        button->setToolTip(hint);
        button->setAccessibleName(hint);
    }
    button->setMinimumSize(entry.Width, ButtonHeight);
    connect(button, &QToolButton::clicked, this, entry.Handler);
    if (entry.StartsGroup) {
        toolbar->addSeparator();
    }
    toolbar->addWidget(button);
    return button;
}

void TForm1::CreateToolbar() {
    QToolBar* toolbar = addToolBar(QString());
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->toggleViewAction()->setVisible(false);
    toolbar->setFixedHeight(ToolbarHeight);
    for (const TToolbarButton& entry : MainToolbarButtons()) {
        this->*entry.Control = AddToolButton(toolbar, entry);
    }

    Label1 = new QLabel(QStringLiteral("Label1"), toolbar);
    Label1->hide();
}

void TForm1::CreateList() {
    ListModel = new TTitleListModel(this);
    ListView1 = new TTitleListView(this);
    ListView1->setModel(ListModel);
    ListView1->setItemDelegate(new TTitleListDelegate(ListView1));
    ListView1->setFont(QFont(QStringLiteral("Arial"), 8));
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setShowGrid(true);
    ListView1->setWordWrap(false);
    ListView1->viewport()->setCursor(Qt::PointingHandCursor);

    QHeaderView* rows = ListView1->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(RowHeight);
    rows->setDefaultSectionSize(RowHeight);

    QHeaderView* columns = ListView1->horizontalHeader();
    columns->setSectionsMovable(true);
    columns->setHighlightSections(false);
    for (int column = 0; column < ListModel->columnCount(); ++column) {
        columns->resizeSection(column, TTitleListModel::ColumnWidth(column));
    }
    // No indicator until the person clicks a header: the rows arrive in name
    // order, and the first click on a column sorts it ascending.
    columns->setSortIndicator(-1, Qt::AscendingOrder);
    ListView1->setSortingEnabled(true);

    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListView1, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        PopupMenu12->popup(ListView1->viewport()->mapToGlobal(position));
    });
    // Shift+F10 opens it as the Menu key does, as on most desktops: under
    // the current row, or at the list's corner when there is none.
    auto* popupKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), ListView1, nullptr,
                                   nullptr, Qt::WidgetShortcut);
    connect(popupKey, &QShortcut::activated, this, [this] {
        const QRect current = ListView1->visualRect(ListView1->currentIndex());
        emit ListView1->customContextMenuRequested(current.isValid() ? current.bottomLeft()
                                                                     : QPoint());
    });
    connect(ListView1, &QAbstractItemView::doubleClicked, this, &TForm1::ListView11DblClick);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        new QShortcut(QKeySequence(key), ListView1, this, &TForm1::ListView11DblClick,
                      Qt::WidgetShortcut);
    }
    setCentralWidget(ListView1);
}

void TForm1::CreateStatusBar() {
    struct TPanel {
        int Width;
        Qt::Alignment Alignment;
    };
    constexpr TPanel panels[4] = {
        {130, Qt::AlignLeft}, {220, Qt::AlignLeft}, {190, Qt::AlignHCenter}, {40, Qt::AlignLeft}};
    // The date and the clock grow to show their whole text in any language,
    // taking the room from panel 1, which never shows anything.
    constexpr int givingPanel = 1;
    QStatusBar* bar = statusBar();
    bar->setSizeGripEnabled(false);
    bar->setFixedHeight(StatusBarHeight);
    for (int i = 0; i < 4; ++i) {
        StatusPanel[i] = new QLabel(bar);
        StatusPanel[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        StatusPanel[i]->setAlignment(panels[i].Alignment | Qt::AlignVCenter);
        StatusPanel[i]->setMinimumWidth(i == givingPanel ? 0 : panels[i].Width);
        bar->addWidget(StatusPanel[i], i == givingPanel ? 1 : 0);
    }
    StatusPanel[0]->setMaximumWidth(panels[0].Width);
}

void TForm1::SetMediaPlayer(std::unique_ptr<TMediaPlayback> player) {
    mediaPlayer_ = std::move(player);
}

// Made on first use, so that starting the program does not pay for the
// multimedia back end.
TMediaPlayback& TForm1::MediaPlayer1() {
    if (!mediaPlayer_) {
        mediaPlayer_ = MakeMediaPlayback();
    }
    return *mediaPlayer_;
}

namespace {

// The attributes of a title whose section lacks their keys.
constexpr std::string_view MissingAttributeText = "No encontrado!";

}  // namespace

void TForm1::LoadPlatformList(TPlatform platform) {
    // Nothing stays selected, as in a list built anew, even where only a row
    // or two change.
    ListView1->selectionModel()->clear();
    if (!ListShowsFileAsItIs(platform)) {
        ReadPlatformList(platform);
    }
    ListView1->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
}

bool TForm1::ListShowsFileAsItIs(TPlatform platform) const {
    // Reading a missing file again costs nothing; telling it from one that
    // cannot be examined would.
    return ShownPlatform() == platform && ListModel->InNameOrder() && listVersion_ &&
           *listVersion_ != TFileVersion{} &&
           *listVersion_ == FileVersionOf(DataFolder.PathOf(platform));
}

void TForm1::ReadPlatformList(TPlatform platform) {
    TPlatformFile::TListing listing;
    listVersion_.reset();
    try {
        listing = PlatformFile(platform).ReadListing(MissingAttributeText);
        listVersion_ = listing.Version;
    } catch (const TReadError& error) {
        // Shown empty: a file that cannot be read is never written either.
        if (reportedUnreadable_.insert(platform).second) {
            ShowErrorMessage(this, error);
        }
    }
    SortByName(listing.Titles);
    Label1->setText(FromCp1252(MarkerCode(platform)));
    // The platform buttons keep no pressed state: a screen reader learns
    // which catalogue the list shows from the list's own name.
    ListView1->setAccessibleName(FromCp1252(PrintTitle(platform)));
    ListModel->SetTitles(std::move(listing.Titles));
}

void TForm1::ShowChange(TPlatform platform, const std::vector<TTitleStep>& steps,
                        const TVersionChange& versions) {
    // Reading every title again and sorting them takes most of a change's
    // time in a large catalogue; the rows of the titles the change left alone
    // are those a full read would give as long as nobody else changed the
    // file, and the rows are in name order.
    const bool listIsCurrent =
        ShownPlatform() == platform && listVersion_ == versions.Before && ListModel->InNameOrder();
    std::vector<std::string_view> touched;
    for (const TTitleStep& step : steps) {
        touched.push_back(step.Name);
    }
    std::optional<TPlatformFile::TListing> listed;
    if (listIsCurrent) {
        try {
            listed = PlatformFile(platform).ReadListing(touched, MissingAttributeText);
        } catch (const TReadError&) {
            // The full reload below says why.
        }
    }
    if (!listed || listed->Version != versions.After) {
        ShowPlatform(platform);
        return;
    }
    ListView1->selectionModel()->clear();
    ListModel->ReplaceNamed(touched, std::move(listed->Titles));
    listVersion_ = listed->Version;
    ShowTitleCount(platform);
}

void TForm1::ShowTitleCount(TPlatform platform) {
    StatusPanel[0]->setText(FromCp1252(CountLabel(platform)) +
                            QString::number(ListModel->rowCount()));
}

std::optional<TPlatform> TForm1::ShownPlatform() const {
    const std::optional<std::string> marker = ToCp1252(Label1->text());
    return marker ? PlatformFromMarker(*marker) : std::nullopt;
}

std::optional<std::string> TForm1::SelectedTitleName() const {
    const QModelIndexList rows = ListView1->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    return ListModel->Record(rows.first().row()).Name;
}

void TForm1::SelectRow(int row) {
    const QModelIndex index = ListModel->index(row, 0);
    if (!index.isValid()) {
        ListView1->clearSelection();
        return;
    }
    ListView1->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ListView1->scrollTo(index);
}

void TForm1::FormCreate() {
    const std::time_t now = Now().toSecsSinceEpoch();
    unscrambling_ = std::async(std::launch::async, [this, now] {
        // Spare processor time only (this thread alone, on Linux): the window
        // and the display server come first. A handler that needs the files
        // waits for them, which leaves a core free.
        setpriority(PRIO_PROCESS, gettid(), 19);
        // The day's copy holds the files as they lie at rest.
        TFolderCopies(DataFolder).KeepDailyCopy(now);
        startOutcomes_ = DataFolder.UnscrambleAll();
        QMetaObject::invokeMethod(this, &TForm1::WarnUnreadableDataFiles, Qt::QueuedConnection);
    });
    StatusPanel[2]->setText(TodayText(Now().date()));
}

void TForm1::WaitForDataFiles() {
    if (unscrambling_.valid()) {
        unscrambling_.get();
    }
}

TPlatformFile TForm1::PlatformFile(TPlatform platform) {
    WaitForDataFiles();
    return DataFolder.File(platform);
}

// Saying nothing here would lead straight to a save that replaces the file;
// a plain file left plain by a crash is normal and says nothing.
// A file the system will not open (no permission, a folder in its place) is
// told apart from one of another key: the person has a different thing to
// put right.
void TForm1::WarnUnreadableDataFiles() {
    WaitForDataFiles();
    QStringList foreign;
    QStringList unopenable;
    for (const TDataFileOutcome& outcome : startOutcomes_) {
        const bool notData = outcome.State == TDataFileState::NotData;
        if ((notData || outcome.State == TDataFileState::Unreadable) &&
            reportedUnreadable_.insert(outcome.Platform).second) {
            (notData ? foreign : unopenable) << FromCp1252(DataFileName(outcome.Platform));
        }
    }
    if (foreign.isEmpty() && unopenable.isEmpty()) {
        return;
    }
    QStringList sentences;
    // A sentence about `names`, worded for one file or for several.
    const auto tell = [&sentences](const QStringList& names, const QString& one,
                                   const QString& several) {
        if (!names.isEmpty()) {
            sentences << (names.size() == 1 ? one : several)
                             .arg(QLocale(QLocale::Spanish).createSeparatedList(names));
        }
    };
    tell(foreign,
         QStringLiteral("No se ha podido leer %1: parece cifrado con otra clave o dañado."),
         QStringLiteral("No se han podido leer %1: parecen cifrados con otra clave o dañados."));
    tell(unopenable,
         QStringLiteral("No se ha podido abrir %1: el sistema no deja leerlo (sus permisos, o no "
                        "es un fichero)."),
         QStringLiteral("No se han podido abrir %1: el sistema no deja leerlos (sus permisos, o "
                        "no son ficheros)."));
    sentences << (foreign.size() + unopenable.size() == 1
                      ? QStringLiteral("Sus títulos no se muestran y el fichero no se modificará.")
                      : QStringLiteral("Sus títulos no se muestran y los ficheros no se "
                                       "modificarán."));
    Dialogs().Message(this, QMessageBox::Warning, ApplicationTitle(), sentences.join(u' '),
                      QMessageBox::Ok);
}

void TForm1::ScrambleDataFiles() {
    WaitForDataFiles();
    DataFolder.ScrambleAll();
}

bool TForm1::FormCloseQuery() {
    ScrambleDataFiles();
    return true;
}

void TForm1::FormActivate() {
    repaint();
}

void TForm1::Timer1Timer() {
    StatusPanel[3]->setText(ClockText(Now().time()));
}

void TForm1::Salir1Click() {
    ScrambleDataFiles();
    ending_ = true;
    // exit(), unlike quit(), ends the loop without closing the windows first.
    QCoreApplication::exit(0);
}

void TForm1::Ayuda1Click() {
    OpenHelpPage(this);
}

void TForm1::OutlookBtn7Click() {
    ShowAboutBox(this);
}

void TForm1::OutlookBtn9Click() {
    emit AcknowledgementsRequested();
}

void TForm1::OutlookBtn6Click() {
    emit NewTitleRequested();
}

void TForm1::ListView11DblClick() {
    const std::optional<TPlatform> platform = ShownPlatform();
    const std::optional<std::string> name = SelectedTitleName();
    if (!platform || !name) {
        return;
    }
    TTitleRecord record;
    try {
        record = PlatformFile(*platform).ReadTitle(*name, "");
    } catch (const TReadError& error) {
        // The file changed under the list into one that cannot be read.
        ShowErrorMessage(this, error);
        return;
    }
    emit EditTitleRequested(*platform, FromCp1252(*name), record);
}

void TForm1::OutlookBtn11Click() {
    emit ExportRequested();
}

void TForm1::OutlookBtn12Click() {
    emit SearchRequested();
}

void TForm1::Imprimir1Click() {
    emit PrintRequested();
}

void TForm1::Opciones1Click() {
    emit OptionsRequested();
}

void TForm1::ShowPlatform(TPlatform platform) {
    LoadPlatformList(platform);
    ShowTitleCount(platform);
}

void TForm1::ChoosePlatform(TPlatform platform) {
    ShowPlatform(platform);
    // Chosen with the keyboard, the list is where the person goes next.
    ListView1->setFocus();
}

void TForm1::OutlookBtn1Click() {
    ChoosePlatform(TPlatform::plPlayStation);
}
void TForm1::OutlookBtn2Click() {
    ChoosePlatform(TPlatform::plPcPrograms);
}
void TForm1::OutlookBtn3Click() {
    ChoosePlatform(TPlatform::plPcGames);
}
void TForm1::OutlookBtn4Click() {
    ChoosePlatform(TPlatform::plMusic);
}
void TForm1::OutlookBtn5Click() {
    ChoosePlatform(TPlatform::plDreamcast);
}
void TForm1::OutlookBtn8Click() {
    ChoosePlatform(TPlatform::plDvd);
}

void TForm1::OutlookBtn10Click() {
    if (!SelectedTitleName()) {
        Dialogs().Message(this, QMessageBox::Warning, QStringLiteral("Warning"),
                          QStringLiteral("Por favor, selecciona el Cd o juego a borrar."),
                          QMessageBox::Ok);
        return;
    }
    DeleteSelectedTitle();
}

void TForm1::Borrartitulo1Click() {
    DeleteSelectedTitle();
}

void TForm1::DeleteSelectedTitle() {
    const std::optional<TPlatform> platform = ShownPlatform();
    const std::optional<std::string> name = SelectedTitleName();
    if (!platform || !name) {
        return;
    }
    try {
        ChangeMade(PlatformFile(*platform).DeleteTitle(*name));
    } catch (const TStoreError& error) {
        ShowErrorMessage(this, error);
    }
}

void TForm1::ChangeMade(TTitleChange change) {
    ShowChange(change.Platform, change.Steps, change.Versions);
    UndoHistory.Record(std::move(change));
    UpdateUndoItem();
}

void TForm1::UpdateUndoItem() {
    const TTitleChange* next = UndoHistory.Next();
    Deshacer1->setEnabled(next != nullptr);
    if (!next) {
        Deshacer1->setText(QStringLiteral("Deshacer"));
        return;
    }
    const QString verb = next->Kind == TChangeKind::Add      ? QStringLiteral("añadir")
                         : next->Kind == TChangeKind::Delete ? QStringLiteral("borrar")
                                                             : QStringLiteral("modificar");
    // A "&" of the name would mark a mnemonic.
    const QString title = FromCp1252(next->Title).replace('&', QStringLiteral("&&"));
    Deshacer1->setText(QStringLiteral("Deshacer %1 «%2»").arg(verb, title));
}

void TForm1::Deshacer1Click() {
    if (!UndoHistory.Next()) {
        return;
    }
    WaitForDataFiles();
    std::optional<TUndone> undone;
    try {
        undone = UndoHistory.Undo(DataFolder);
    } catch (const TUndoConflictError& error) {
        Dialogs().Message(this, QMessageBox::Warning, ApplicationTitle(),
                          QStringLiteral("No se puede deshacer: «%1» ha cambiado desde entonces "
                                         "(otro programa ha modificado el fichero). No se ha "
                                         "cambiado nada.")
                              .arg(FromCp1252(error.Name())),
                          QMessageBox::Ok);
    } catch (const TStoreError& error) {
        ShowErrorMessage(this, error);
    }
    UpdateUndoItem();
    if (!undone) {
        return;
    }
    ShowChange(undone->Change.Platform, undone->Change.Steps, undone->Versions);
    if (const std::optional<std::string> restored = undone->Change.RestoredTitle()) {
        for (int row = 0; row < ListModel->rowCount(); ++row) {
            if (Cp1252EqualsIgnoreCase(ListModel->Record(row).Name, *restored)) {
                SelectRow(row);
                break;
            }
        }
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    // The window manager offers the close box even while a command window
    // keeps this one disabled; closing then would scramble the files under
    // that window and leave it running. The program's own closing (an ending
    // session or signal) is not spontaneous and still goes through.
    if (event->spontaneous() && !isEnabled()) {
        event->ignore();
        return;
    }
    if (!ending_) {
        FormCloseQuery();
        ending_ = true;
    }
    event->accept();
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    if (!PressFocusedButton(*event, *this)) {
        QMainWindow::keyPressEvent(event);
    }
}

void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        FormActivate();
    }
}
