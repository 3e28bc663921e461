#pragma once

#include <QString>
#include <memory>
#include <stdexcept>

// A failure of the music player; what() is the text shown to the person.
class TMediaError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The playback behind the music player menu: open a song by path, play it
// from the current position without waiting, stop keeping the position,
// rewind when play starts at the end, close.
class TMediaPlayback {
  public:
    virtual ~TMediaPlayback() = default;
    // Closes any open song first. Throws TMediaError when the file cannot be opened.
    virtual void Open(const QString& path) = 0;
    // Both throw TMediaError("No MCI device open") when no song is open.
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void Close() = 0;
};

// The real playback, through Qt Multimedia.
std::unique_ptr<TMediaPlayback> MakeMediaPlayback();
