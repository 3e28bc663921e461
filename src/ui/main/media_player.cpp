#include "ui/main/media_player.h"

#include <QEventLoop>
#include <QTimer>
#include <QUrl>
#include <chrono>

#include "ui/main/qt_media_playback.h"

namespace {

// Loading a song only reads its start; this is ample even on a slow disk.
constexpr std::chrono::seconds OpenTimeout{10};

}  // namespace

TQtMediaPlayback::TQtMediaPlayback() {
    player_.setAudioOutput(&output_);
}

void TQtMediaPlayback::Open(const QString& path) {
    Close();
    QString failure;
    QEventLoop loading;
    // The backend may report a bad file by an error, by InvalidMedia, or
    // both; the first error text is the one that explains it.
    QObject::connect(&player_, &QMediaPlayer::errorOccurred, &loading,
                     [&](QMediaPlayer::Error, const QString& text) {
                         if (failure.isEmpty()) {
                             failure = text;
                         }
                         loading.quit();
                     });
    QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, &loading,
                     [&](QMediaPlayer::MediaStatus status) {
                         if (status != QMediaPlayer::LoadingMedia) {
                             loading.quit();
                         }
                     });
    QTimer::singleShot(OpenTimeout, &loading, &QEventLoop::quit);
    player_.setSource(QUrl::fromLocalFile(path));
    if (failure.isEmpty() && player_.mediaStatus() == QMediaPlayer::LoadingMedia) {
        loading.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (failure.isEmpty() && player_.mediaStatus() != QMediaPlayer::LoadedMedia) {
        failure = player_.mediaStatus() == QMediaPlayer::LoadingMedia
                      ? QStringLiteral("La canción tarda demasiado en abrirse")
                      : QStringLiteral("No se puede reproducir la canción");
    }
    if (!failure.isEmpty()) {
        player_.setSource(QUrl());
        throw TMediaError(failure.toStdString());
    }
    open_ = true;
}

void TQtMediaPlayback::Play() {
    RequireOpenSong();
    if (player_.mediaStatus() == QMediaPlayer::EndOfMedia) {
        player_.setPosition(0);
    }
    player_.play();
}

// Pausing rather than stopping keeps the position for the next play.
void TQtMediaPlayback::Stop() {
    RequireOpenSong();
    player_.pause();
}

void TQtMediaPlayback::Close() {
    player_.stop();
    player_.setSource(QUrl());
    open_ = false;
}

void TQtMediaPlayback::RequireOpenSong() const {
    if (!open_) {
        throw TMediaError("No MCI device open");
    }
}

std::unique_ptr<TMediaPlayback> MakeMediaPlayback() {
    return std::make_unique<TQtMediaPlayback>();
}
