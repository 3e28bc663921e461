/*
 * Builds the about box and the facts it shows: the user's full name from the account database,
 * physical memory as page count times page size, and numbers with dots between thousands.
 * CreateAboutBox returns a dialog that is the parent of every widget and layout it places, and
 * ShowAboutBox runs it modally and destroys it once exec returns.
 */
#include "ui/main/about_box.h"

#include <pwd.h>
#include <unistd.h>

#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/main/app_info.h"
#include "ui/main/window_look.h"

namespace {

constexpr int IconSize = 48;

const QString RightsNotice =
    QStringLiteral("Copyright © 2026 Los autores de Discotario.\nTodos los derechos reservados.");

QLabel* PictureLabel(const QPixmap& picture, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(picture);
    // The label is fixed at the pixmap's device-independent size, so a high-density picture takes
    // its logical size and not its pixel count.
    label->setFixedSize(picture.deviceIndependentSize().toSize());
    return label;
}

QLabel* BoldLabel(const QString& text, int pixelSize, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}

QFrame* HorizontalLine(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

QString FullNameFromGecos(const char* gecos) {
    // Only the part before the first comma counts, and a null pointer reads as empty: " Full Name
    // ,Office,," gives "Full Name", while ",Office" falls back to "Unknown user".
    const QString fullName = QString::fromUtf8(gecos ? gecos : "").section(u',', 0, 0).trimmed();
    return fullName.isEmpty() ? QStringLiteral("Unknown user") : fullName;
}

QString UserFullName() {
    // getpwuid returns null when the account has no entry, and the name then falls back to
    // "Unknown user".
    const passwd* account = getpwuid(getuid());
    return FullNameFromGecos(account ? account->pw_gecos : nullptr);
}

qint64 TotalPhysicalMemoryKB() {
    // Bytes are divided down to kilobytes: 4,079,553 pages of 4,096 bytes give 16,318,212 KB.
    return qint64(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE) / 1024;
}

QString GroupedThousands(qint64 number) {
    QString digits = QString::number(number);
    const int firstDigit = number < 0 ? 1 : 0;
    // Dots go in every three digits from the right and stop before the first digit, after any
    // minus sign: 1234567 takes them at 4 and then 1, giving "1.234.567", and -123 gets none.
    for (int at = digits.size() - 3; at > firstDigit; at -= 3) {
        digits.insert(at, u'.');
    }
    return digits;
}

std::unique_ptr<QDialog> CreateAboutBox(QWidget* parent) {
    auto box = std::make_unique<QDialog>(parent);
    QDialog* const owner = box.get();
    owner->setWindowTitle(QStringLiteral("Acerca de..."));

    auto* layout = new QVBoxLayout(owner);
    // There is no top or side margin, so the banner reaches the edges; the body and the buttons
    // bring their own 12-pixel sides.
    layout->setContentsMargins(0, 0, 0, 12);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(PictureLabel(
        DrawnPicture(QStringLiteral(":/pictures/about_banner.svg"), {}, owner->devicePixelRatioF()),
        owner));

    auto* product = new QVBoxLayout;
    product->addWidget(BoldLabel(ApplicationTitle(), 16, owner));
    product->addWidget(new QLabel(QStringLiteral("Versión %1").arg(ApplicationVersion()), owner));
    product->addWidget(new QLabel(RightsNotice, owner));
    auto* heading = new QHBoxLayout;
    QLabel* icon = PictureLabel(ApplicationIcon().pixmap(IconSize), owner);
    icon->setAccessibleName(ApplicationTitle());
    heading->addWidget(icon, 0, Qt::AlignTop);
    heading->addLayout(product, 1);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 6, 12, 0);
    body->addLayout(heading);
    body->addWidget(HorizontalLine(owner));
    body->addWidget(
        new QLabel(QStringLiteral("Este producto está registrado a nombre de:"), owner));
    body->addWidget(BoldLabel(UserFullName(), 12, owner));
    body->addWidget(HorizontalLine(owner));
    body->addWidget(new QLabel(QStringLiteral("Memoria física total: %1 KB")
                                   .arg(GroupedThousands(TotalPhysicalMemoryKB())),
                               owner));
    layout->addLayout(body);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, owner);
    // The style's own close mark is black whatever the palette, lost on a
    // dark desktop; the program's picture reads on both, as in its other
    // windows.
    buttons->button(QDialogButtonBox::Close)->setIcon(ProgramPicture(QStringLiteral("close")));
    buttons->setContentsMargins(12, 0, 12, 0);
    // The Close button has the reject role, so pressing it rejects the dialog and ends exec.
    QObject::connect(buttons, &QDialogButtonBox::rejected, owner, &QDialog::reject);
    layout->addWidget(buttons);
    return box;
}

void ShowAboutBox(QWidget* parent) {
    CreateAboutBox(parent)->exec();
}
