#include "ui/entry/entry_dialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QToolButton>

#include "store/errors.h"
#include "ui/main/dialogs.h"
#include "ui/main/forms.h"
#include "ui/main/main_window.h"
#include "ui/main/text.h"
#include "ui/main/window_look.h"

namespace {

// The controls are placed in pixels, so fonts are sized in pixels too (the
// point size on a 96 dpi screen): a screen that reports another resolution
// must not push the text out of its field.
QFont ArialFont(int points, bool bold = false) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(qRound(points * 96.0 / 72.0));
    font.setBold(bold);
    return font;
}

// Labels and fields keep the small black type of the dialog, not the large
// bold type of the group box they stand in.
void UseFieldType(QWidget* widget) {
    widget->setFont(ArialFont(8));
    QPalette palette = widget->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, Qt::black);
        palette.setColor(group, QPalette::Text, Qt::black);
    }
    widget->setPalette(palette);
}

// Fields are given in the dialog's coordinates; they live in the group box.
constexpr QPoint GroupBoxOrigin(3, 0);
constexpr int FieldHeight = 21;

void Place(QWidget* field, int left, int top, int width) {
    field->setGeometry(QRect(QPoint(left, top) - GroupBoxOrigin, QSize(width, FieldHeight)));
}

// A label from `left` up to just before its field, on the field's line.
void AddLabel(QGroupBox* box, const QString& text, QWidget* field, int left,
              Qt::Alignment alignment) {
    auto* label = new QLabel(text, box);
    UseFieldType(label);
    const int boxLeft = left - GroupBoxOrigin.x();
    label->setGeometry(boxLeft, field->y(), field->x() - 4 - boxLeft, field->height());
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setBuddy(field);
}

QComboBox* NewList(QGroupBox* box, const QStringList& items, const QString& hint) {
    auto* list = new QComboBox(box);
    UseFieldType(list);
    // A typed value is the field's text only; it never joins the items.
    list->setInsertPolicy(QComboBox::NoInsert);
    // Followed through the list's own signal: its text field is made anew
    // whenever the list turns editable.
    QObject::connect(list, &QComboBox::editTextChanged, list, [list](const QString& text) {
        if (const QString line = OneLine(text); line != text) {
            list->setEditText(line);
        }
    });
    list->addItems(items);
    list->setCurrentIndex(-1);
    list->setToolTip(hint);
    return list;
}

QLineEdit* NewEdit(QGroupBox* box, const QString& hint) {
    auto* edit = new QLineEdit(box);
    UseFieldType(edit);
    edit->setToolTip(hint);
    KeepOneLine(edit);
    return edit;
}

QToolButton* NewPictureButton(QWidget* parent, const QIcon& picture, const QString& name,
                              int left) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(picture);
    button->setIconSize(QSize(20, 20));
    button->setAccessibleName(name);
    button->setGeometry(left, 175, 75, 26);
    return button;
}

QStringList PlatformTexts() {
    QStringList texts;
    for (const TPlatform platform : AllPlatforms) {
        texts << FromCp1252(DialogText(platform));
    }
    return texts;
}

// Shows `text` in a list. An editable list shows it as it is. A pick-only
// list can only show one of its items: the one equal to `text`, else one
// that differs only in letter case and surrounding blanks (the store drops
// the blanks around values, so "80 " comes back as "80"), else none.
void SetListText(QComboBox* list, const QString& text) {
    int index = list->findText(text);
    for (int i = 0; index < 0 && !list->isEditable() && i < list->count(); ++i) {
        if (list->itemText(i).trimmed().compare(text.trimmed(), Qt::CaseInsensitive) == 0) {
            index = i;
        }
    }
    list->setCurrentIndex(index);
    if (list->isEditable()) {
        list->setEditText(text);
    }
}

std::string StoreText(const QString& text) {
    return ToCp1252(text).value_or(std::string());
}

}  // namespace

TForm2::TForm2(QWidget* parent)
    : TCommandWindow(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                                 Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("Datos"));
    setFont(ArialFont(8));
    setFixedSize(289, 206);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setGeometry(QRect(GroupBoxOrigin, QSize(283, 169)));
    GroupBox1->setFont(ArialFont(10, true));

    ComboBox3 =
        NewList(GroupBox1, PlatformTexts(), QStringLiteral("Selecciona la plataforma a catalogar"));
    Place(ComboBox3, 92, 22, 177);
    Edit1 = NewEdit(GroupBox1, QStringLiteral("Introduce el nombre del juego o del cd."));
    Place(Edit1, 92, 48, 177);
    QStringList counts;
    for (int count = 1; count <= 10; ++count) {
        counts << QString::number(count);
    }
    ComboBox1 =
        NewList(GroupBox1, counts,
                QStringLiteral("Es el numero de Cd´s que tiene el juego, programa o cd de musica"));
    ComboBox1->setMaxVisibleItems(10);
    Place(ComboBox1, 92, 81, 48);
    ComboBox5 = NewList(GroupBox1, {QStringLiteral("74 "), QStringLiteral("80 ")},
                        QStringLiteral("Es el tipo de Cd que utlizas para poder copiarlo"));
    Place(ComboBox5, 219, 81, 49);
    ComboBox2 =
        NewList(GroupBox1, {QStringLiteral("Ntsc"), QStringLiteral("Pal"), QStringLiteral("Secam")},
                QStringLiteral("En la Playstation y Dreamcast, si el juego es "
                               "Japones-Americano (NTSC), Europeo (PAL) ó NorteEuropeo "
                               "(SECAM)"));
    ComboBox2->setEnabled(false);
    Place(ComboBox2, 92, 109, 53);
    ComboBox6 = NewList(GroupBox1, {QStringLiteral("No"), QStringLiteral("Si")},
                        QStringLiteral("Si necesita crack o parecido"));
    Place(ComboBox6, 219, 109, 49);
    Edit2 = NewEdit(GroupBox1, QStringLiteral("Introduces la informacion que quieras indicar, "
                                              "por ejemplo como se copia o informacion "
                                              "parecida."));
    Place(Edit2, 92, 140, 176);

    const int labelsLeft = 16;
    const int rightLabelsLeft = 146;
    AddLabel(GroupBox1, QStringLiteral("Plataforma:"), ComboBox3, labelsLeft, Qt::AlignLeft);
    AddLabel(GroupBox1, QStringLiteral("Nombre"), Edit1, labelsLeft, Qt::AlignLeft);
    AddLabel(GroupBox1, QStringLiteral("Nº de Cd's"), ComboBox1, labelsLeft, Qt::AlignLeft);
    AddLabel(GroupBox1, QStringLiteral("Minutos Cd(s)"), ComboBox5, rightLabelsLeft,
             Qt::AlignRight);
    AddLabel(GroupBox1, QStringLiteral("Formato color"), ComboBox2, labelsLeft, Qt::AlignLeft);
    AddLabel(GroupBox1, QStringLiteral("Crack"), ComboBox6, rightLabelsLeft, Qt::AlignRight);
    AddLabel(GroupBox1, QStringLiteral("Otros"), Edit2, labelsLeft, Qt::AlignLeft);

    OutlookBtn1 = NewPictureButton(this, ProgramPicture(QStringLiteral("save")),
                                   QStringLiteral("Guardar"), 117);
    OutlookBtn2 = NewPictureButton(this, ProgramPicture(QStringLiteral("close")),
                                   QStringLiteral("Cerrar"), 200);
    OutlookBtn2->setToolTip(QStringLiteral("Cerrar"));

    Label8 = new QLabel(this);
    Label8->setTextFormat(Qt::PlainText);
    Label8->hide();

    // The fields in the order of the work; the buttons close the round.
    QWidget* const tabOrder[] = {ComboBox3, Edit1,     ComboBox1,   ComboBox5,  ComboBox6,
                                 Edit2,     ComboBox2, OutlookBtn1, OutlookBtn2};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i) {
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }

    connect(ComboBox3, &QComboBox::currentTextChanged, this, &TForm2::ComboBox3Change);
    connect(OutlookBtn1, &QToolButton::clicked, this, &TForm2::OutlookBtn1Click);
    connect(OutlookBtn2, &QToolButton::clicked, this, &TForm2::OutlookBtn2Click);
}

std::array<QComboBox*, 5> TForm2::Lists() const {
    return {ComboBox1, ComboBox2, ComboBox3, ComboBox5, ComboBox6};
}

QComboBox* TForm2::AttributeList(TAttributeField field) const {
    switch (field) {
        case TAttributeField::CdCount:
            return ComboBox1;
        case TAttributeField::CdMinutes:
            return ComboBox5;
        case TAttributeField::Crack:
            return ComboBox6;
        case TAttributeField::ColourFormat:
            return ComboBox2;
    }
    return nullptr;
}

std::optional<TPlatform> TForm2::ChosenPlatform() const {
    return PlatformFromDialogText(StoreText(ComboBox3->currentText()));
}

void TForm2::EnableAttributeLists(TPlatform platform) {
    for (const TAttributeField field : {TAttributeField::ColourFormat, TAttributeField::CdMinutes,
                                        TAttributeField::CdCount, TAttributeField::Crack}) {
        AttributeList(field)->setEnabled(FieldApplies(platform, field));
    }
}

void TForm2::OpenForNew() {
    Label8->setText(QStringLiteral(" "));
    for (QComboBox* list : Lists()) {
        list->setEditable(false);
        list->setCurrentIndex(-1);
    }
    Edit1->clear();
    Edit2->clear();
    StartAtThePlatform();
    OpenOverMainWindow();
}

void TForm2::OpenForEdit(TPlatform platform, const QString& name, const TTitleRecord& record) {
    for (QComboBox* list : Lists()) {
        list->setEditable(true);
    }
    for (const TAttributeField field : {TAttributeField::CdCount, TAttributeField::CdMinutes,
                                        TAttributeField::ColourFormat, TAttributeField::Crack}) {
        if (!FieldApplies(platform, field)) {
            AttributeList(field)->setEditable(false);
        }
    }
    EnableAttributeLists(platform);
    SetListText(ComboBox3, FromCp1252(DialogText(platform)));
    Edit1->setText(name);
    Edit2->setText(FromCp1252(record.Others));
    Label8->setText(name);
    SetListText(ComboBox1, FromCp1252(record.CdCount));
    SetListText(ComboBox2, FromCp1252(record.ColourFormat));
    SetListText(ComboBox6, FromCp1252(record.Crack));
    SetListText(ComboBox5, FromCp1252(record.CdMinutes));
    StartAtThePlatform();
    ShowOnTop();
}

// A shown-again window gives the focus back to whatever last had it: the
// save button after a save from the keyboard, where typed keys go nowhere.
// Every opening starts where the work does, at the platform list.
void TForm2::StartAtThePlatform() {
    ComboBox3->setFocus();
}

void TForm2::ComboBox3Change() {
    if (const std::optional<TPlatform> platform = ChosenPlatform()) {
        EnableAttributeLists(*platform);
    }
}

std::array<QString, 6> TForm2::FieldTexts() const {
    return {Edit1->text(),
            ComboBox1->currentText(),
            ComboBox5->currentText(),
            ComboBox6->currentText(),
            ComboBox2->currentText(),
            Edit2->text()};
}

void TForm2::OutlookBtn1Click() {
    if (Edit1->text().isEmpty()) {
        ShowPlainMessage(this, QStringLiteral("¡Introduce un nombre!"));
        return;
    }
    const std::optional<TPlatform> platform = ChosenPlatform();
    if (!platform) {
        return;
    }
    const std::array<QString, 6> texts = FieldTexts();
    const QString unstorable =
        UnstorableCharacters(QStringList(texts.begin(), texts.end()).join(QString()));
    if (!unstorable.isEmpty()) {
        ShowPlainMessage(
            this, QStringLiteral("¡El texto contiene caracteres que no se pueden guardar: %1!")
                      .arg(unstorable));
        return;
    }
    const TTitleRecord record{StoreText(texts[0]), StoreText(texts[1]), StoreText(texts[2]),
                              StoreText(texts[3]), StoreText(texts[4]), StoreText(texts[5])};
    if (!IsStorableName(record.Name)) {
        ShowPlainMessage(this, QStringLiteral("¡El nombre no puede estar en blanco, llamarse "
                                              "Lista, contener el signo = ni empezar por [ o ;!"));
        return;
    }
    SaveTitle(*platform, record);
}

void TForm2::SaveTitle(TPlatform platform, const TTitleRecord& record) {
    // The list stays on screen until the file is written; reloaded after a
    // failure, it shows whatever part of the change was made.
    try {
        Form1->ChangeMade(
            Form1->PlatformFile(platform).ReplaceTitle(StoreText(Label8->text()), record));
    } catch (const TStoreError& error) {
        if (const std::optional<TPlatform> shown = Form1->ShownPlatform()) {
            Form1->LoadPlatformList(*shown);
        }
        ShowErrorMessage(this, error);
        return;
    }
    close();
}

void TForm2::OutlookBtn2Click() {
    Form1->setEnabled(true);
    close();
}
