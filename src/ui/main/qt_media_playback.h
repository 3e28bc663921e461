#pragma once

#include <QAudioOutput>
#include <QMediaPlayer>

#include "ui/main/media_player.h"

// The music player's playback through Qt Multimedia. Opening waits until the
// song is loaded or refused, so a failure reaches the command that opened it.
class TQtMediaPlayback : public TMediaPlayback {
  public:
    TQtMediaPlayback();

    void Open(const QString& path) override;
    void Play() override;
    void Stop() override;
    void Close() override;

    const QMediaPlayer& Player() const { return player_; }

  private:
    void RequireOpenSong() const;

    QAudioOutput output_;
    QMediaPlayer player_;
    bool open_ = false;
};
