#include "ui/main/window_look.h"

#include <algorithm>

#include <QApplication>
#include <QFont>
#include <QIconEngine>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>
#include <QWidget>

namespace {

constexpr int PictureSize = 24;

// The sizes the build renders every picture at, smallest first.
constexpr int RenderedSizes[] = {DISCOTARIO_ICON_SIZES};

// A picture rendered by the build in several sizes. A file is read only when
// a size of it is first shown, so building the windows reads none.
class TRenderedPictureEngine : public QIconEngine {
  public:
    explicit TRenderedPictureEngine(QString name) : name_(std::move(name)) {}

    QIconEngine* clone() const override { return new TRenderedPictureEngine(name_); }
    QString key() const override { return QStringLiteral("TRenderedPictureEngine"); }
    QString iconName() override { return name_; }

    // Asked for when a picture becomes a window's icon, where every size
    // offered is drawn and handed to the desktop: offer the ones desktops
    // show in title bars, task bars and window switchers.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {QSize(16, 16), QSize(32, 32), QSize(48, 48), QSize(64, 64)};
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min({size.width(), size.height(), std::end(RenderedSizes)[-1]});
        return QSize(side, side);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const QSize side = actualSize(size, mode, state);
        QPixmap picture(RenderedFile(side.width()));
        if (picture.size() != side) {
            picture = picture.scaled(side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        if (mode == QIcon::Normal || !qobject_cast<QApplication*>(QCoreApplication::instance())) {
            return picture;
        }
        QStyleOption option;
        option.palette = QApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, picture, &option);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal ratio = painter->device()->devicePixelRatio();
        QPixmap picture = pixmap(rect.size() * ratio, mode, state);
        picture.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect.topLeft(), picture);
    }

  private:
    // The smallest rendering at least `side` pixels wide, else the largest.
    QString RenderedFile(int side) const {
        const int* size =
            std::lower_bound(std::begin(RenderedSizes), std::end(RenderedSizes), side);
        const int rendered = size == std::end(RenderedSizes) ? size[-1] : *size;
        return QStringLiteral(":/icons/%1/%2.png").arg(name_).arg(rendered);
    }

    QString name_;
};

// The frame the window manager draws around `window`, as far as the program
// knows it: a window about to be shown has none yet (nor, on some desktops,
// one shown again), so the one last seen around any of the program's windows
// stands in, the same decoration on the same desktop.
QMargins FrameMargins(const QWidget& window) {
    static QMargins lastSeen;
    const auto seen = [](const QWidget& each) {
        const QRect frame = each.frameGeometry();
        const QRect inside = each.geometry();
        const QMargins margins(inside.left() - frame.left(), inside.top() - frame.top(),
                               frame.right() - inside.right(), frame.bottom() - inside.bottom());
        if (!each.isVisible() || margins.isNull()) {
            return false;
        }
        lastSeen = margins;
        return true;
    };
    if (!seen(window)) {
        for (const QWidget* each : QApplication::topLevelWidgets()) {
            if (seen(*each)) {
                break;
            }
        }
    }
    return lastSeen;
}

}  // namespace

void SetUpDialogWindow(QWidget& window, int width, int height, bool closeBox) {
    Qt::WindowFlags flags =
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint;
    if (!closeBox) {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    }
    window.setWindowFlags(flags);
    window.setFont(QFont(QStringLiteral("Arial"), 8));
    window.setFixedSize(width, height);
}

void CentreOnScreen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (screen == nullptr) {
        return;
    }
    const QMargins margins = FrameMargins(window);
    QRect frame = window.geometry().marginsAdded(margins);
    frame.moveCenter(screen->availableGeometry().center());
    // Placing the inside, not the frame, puts it where asked whether or not
    // the window manager has framed the window yet.
    window.setGeometry(frame.marginsRemoved(margins));
}

QToolButton* MakePictureButton(const QString& caption, const QIcon& picture, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(caption);
    button->setAccessibleName(caption);
    button->setIcon(picture);
    button->setIconSize(QSize(PictureSize, PictureSize));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    return button;
}

bool PressFocusedButton(const QKeyEvent& event, QWidget& window) {
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    auto* button = qobject_cast<QToolButton*>(window.focusWidget());
    if (!enter || (event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || !button ||
        !button->isEnabled()) {
        return false;
    }
    button->click();
    return true;
}

QPixmap DrawnPicture(const QString& path, QSize size, qreal ratio) {
    QImageReader reader(path);
    const QSize drawn = size.isEmpty() ? reader.size() : size;
    reader.setScaledSize(drawn * ratio);
    QPixmap picture = QPixmap::fromImageReader(&reader);
    picture.setDevicePixelRatio(ratio);
    return picture;
}

QIcon ProgramPicture(const QString& name) {
    return QIcon(new TRenderedPictureEngine(name));
}
