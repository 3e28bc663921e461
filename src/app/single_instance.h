#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

// One running program per user. The first start holds a lock file in the
// user's runtime directory and listens on a local socket there that only the
// same user may connect to; a later start asks it to come to the front and
// then ends without touching anything else.
class TSingleInstance : public QObject {
    Q_OBJECT

  public:
    // `directory` holds the lock and the socket, both named after `name` and
    // the user id, so that two users of one machine never meet.
    TSingleInstance(const QString& directory, const QString& name, QObject* parent = nullptr);
    ~TSingleInstance() override;

    // True when this process is now the running instance. False when another
    // one runs (it has then been asked to come forward) or when the lock
    // cannot be taken at all.
    bool Claim();

  signals:
    // A later start asked this instance to come to the front.
    void ActivationRequested();

  private:
    void AskRunningInstanceToActivate() const;

    QString socketPath_;
    QLockFile lock_;
    std::unique_ptr<QLocalServer> server_;
};

// The user's runtime directory (XDG_RUNTIME_DIR, or Qt's private fallback).
QString UserRuntimeDirectory();
