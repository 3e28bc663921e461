/*
 * Searches the main window's shown list for the first title whose name begins with the typed text,
 * from a small fixed window opened over the main window. The text is converted to the stored code
 * page and compared with each record's name in list order. A hit re-enables the main window,
 * selects and focuses that row and hides this window. A miss shows a message box and leaves the
 * window open with the cursor back in the field. The field also takes focus each time the window
 * becomes active.
 */
#include "output/search_window.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

#include "store/cp1252.h"
#include "ui/main/dialogs.h"
#include "ui/main/forms.h"
#include "ui/main/main_window.h"
#include "ui/main/text.h"
#include "ui/main/title_list_model.h"
#include "ui/main/window_look.h"

std::optional<int> FirstRowStartingWith(const TTitleListModel& model, const QString& text) {
    // Text with no code-page form cannot begin any stored name, so it yields no row without
    // scanning the list.
    const std::optional<std::string> prefix = ToCp1252(text);
    if (!prefix) {
        return std::nullopt;
    }
    for (int row = 0; row < model.rowCount(); ++row) {
        // Compares against the record's stored name in its code page, not against the text the
        // model displays.
        if (Cp1252StartsWithIgnoreCase(model.Record(row).Name, *prefix)) {
            return row;
        }
    }
    return std::nullopt;
}

TForm5::TForm5(QWidget* parent) : TCommandWindow(parent) {
    setWindowTitle(QStringLiteral("Buscar"));
    SetUpDialogWindow(*this, 252, 76, true);

    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Label1 = new QLabel(QStringLiteral("Nombre:"), Panel1);
    Edit1 = new QLineEdit(Panel1);
    Edit1->setFixedWidth(137);
    Label1->setBuddy(Edit1);
    OutlookBtn1 = MakePictureButton(QStringLiteral("Buscar"),
                                    ProgramPicture(QStringLiteral("search")), Panel1);
    OutlookBtn1->setFixedSize(65, 38);

    auto* field = new QVBoxLayout;
    field->addWidget(Label1);
    field->addWidget(Edit1);
    auto* inside = new QHBoxLayout(Panel1);
    inside->addLayout(field);
    inside->addStretch();
    inside->addWidget(OutlookBtn1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(Panel1);
    setTabOrder(Edit1, OutlookBtn1);

    connect(OutlookBtn1, &QToolButton::clicked, this, &TForm5::OutlookBtn1Click);
    // On the press, not the release: when Enter dismisses the "not found"
    // box, its release reaches this field and would search again.
    connect(Edit1, &QLineEdit::returnPressed, this, &TForm5::OutlookBtn1Click);
}

void TForm5::OpenForSearch() {
    if (const std::optional<TPlatform> platform = Form1->ShownPlatform()) {
        Form1->ShowPlatform(*platform);
    }
    Edit1->clear();
    OpenOverMainWindow();
}

void TForm5::OutlookBtn1Click() {
    const std::optional<int> row = FirstRowStartingWith(*Form1->ListModel, Edit1->text());
    if (!row) {
        // The modal box already keeps this window from input; disabling it
        // as well would disable the box, which Qt treats as its child.
        Dialogs().Message(this, QMessageBox::Question, QStringLiteral("Confirm"),
                          QStringLiteral("¡No se ha encontrado nada!"), QMessageBox::Ok);
        Edit1->setFocus();
        return;
    }
    // The main window is disabled while this one is open, so it is re-enabled before it receives
    // the selection and the focus.
    Form1->setEnabled(true);
    Form1->SelectRow(*row);
    Form1->ListView1->setFocus();
    Form1->activateWindow();
    // The window is hidden rather than destroyed, so OpenForSearch can show the same window again
    // with a cleared field.
    hide();
}

void TForm5::FormActivate() {
    Edit1->setFocus();
}

void TForm5::changeEvent(QEvent* event) {
    // Each activation, including the return from the message box, puts the cursor back in the name
    // field.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        FormActivate();
    }
    QWidget::changeEvent(event);
}
