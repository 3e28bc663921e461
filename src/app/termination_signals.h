#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGHUP (a desktop session that ends, a system shutdown)
// into an ordinary event of the window thread. The handler itself only
// writes a byte to a pipe; everything else happens in Received's slots.
// One object at a time; destroying it gives the signals their default
// action back.
class TTerminationSignals : public QObject {
    Q_OBJECT

  public:
    explicit TTerminationSignals(QObject* parent = nullptr);
    ~TTerminationSignals() override;

  signals:
    void Received();

  private:
    void Drain();

    QSocketNotifier* notifier_ = nullptr;
};
