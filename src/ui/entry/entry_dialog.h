#pragma once

#include <array>
#include <optional>

#include "store/platform.h"
#include "store/platform_file.h"
#include "ui/main/command_window.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

// "Datos": enters a new title or replaces the one named by Label8.
class TForm2 : public TCommandWindow {
    Q_OBJECT

  public:
    explicit TForm2(QWidget* parent = nullptr);

    QGroupBox* GroupBox1 = nullptr;
    QComboBox* ComboBox3 = nullptr;      // Plataforma
    QLineEdit* Edit1 = nullptr;          // Nombre
    QComboBox* ComboBox1 = nullptr;      // Nº de Cd's
    QComboBox* ComboBox5 = nullptr;      // Minutos Cd(s)
    QComboBox* ComboBox2 = nullptr;      // Formato color
    QComboBox* ComboBox6 = nullptr;      // Crack
    QLineEdit* Edit2 = nullptr;          // Otros
    QToolButton* OutlookBtn1 = nullptr;  // saves
    QToolButton* OutlookBtn2 = nullptr;  // closes
    // The name of the title a save replaces; a single blank names none.
    QLabel* Label8 = nullptr;

    // The list that holds an attribute field.
    QComboBox* AttributeList(TAttributeField field) const;

    // Opens the dialog for a new title over the disabled main window: every
    // field empty, no choice in any list, all of them pick-only, Label8 a
    // single blank. Enabled states stay as they are.
    void OpenForNew();
    // Opens the dialog on a stored title, leaving the main window enabled:
    // the lists that apply to the platform become editable and enabled, the
    // others pick-only and disabled; Label8 names the title.
    void OpenForEdit(TPlatform platform, const QString& name, const TTitleRecord& record);

  public slots:
    void ComboBox3Change();
    void OutlookBtn1Click();
    void OutlookBtn2Click();

  private:
    std::array<QComboBox*, 5> Lists() const;
    std::optional<TPlatform> ChosenPlatform() const;
    void EnableAttributeLists(TPlatform platform);
    void StartAtThePlatform();
    // The six texts of the record, in the order of TTitleRecord's fields.
    std::array<QString, 6> FieldTexts() const;
    void SaveTitle(TPlatform platform, const TTitleRecord& record);
};
