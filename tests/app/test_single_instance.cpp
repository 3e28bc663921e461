/*
 * Checks single-instance behaviour through a probe program, started with one runtime folder as its
 * argument. A probe's first line is "running" when no other probe holds that folder, and "second"
 * otherwise; a later probe then ends, and the running one prints "activated". StartProbe and
 * NextLine read these lines, and Stop ends a probe.
 */
#include <signal.h>
#include <unistd.h>

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

constexpr int WaitMs = 10000;

// Starts a probe on `directory` and returns it once it has said its first line.
std::unique_ptr<QProcess> StartProbe(const QString& directory, QByteArray* firstLine) {
    auto probe = std::make_unique<QProcess>();
    probe->start(QStringLiteral(PROBE_PROGRAM), {directory});
    // On a timeout *firstLine is left unchanged, so a reused variable keeps the previous probe's
    // line.
    if (probe->waitForStarted(WaitMs) && probe->waitForReadyRead(WaitMs)) {
        *firstLine = probe->readLine().trimmed();
    }
    return probe;
}

QByteArray NextLine(QProcess& probe) {
    // An empty result when no full line is buffered and nothing arrives within WaitMs.
    if (!probe.canReadLine() && !probe.waitForReadyRead(WaitMs)) {
        return {};
    }
    return probe.readLine().trimmed();
}

void Stop(QProcess& probe) {
    // kill sends SIGKILL, so the probe does no cleanup of its own.
    probe.kill();
    probe.waitForFinished(WaitMs);
}

}  // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        // init runs before each test, so every test gets a new runtime folder; the previous one is
        // deleted when replaced.
        runtime_ = std::make_unique<QTemporaryDir>();
        QVERIFY(runtime_->isValid());
    }

    void laterStartsAskTheRunningOneAndEnd() {
        QByteArray line;
        auto first = StartProbe(runtime_->path(), &line);
        QCOMPARE(line, "running");

        // Two later starts in a row show that the running probe keeps answering after the first
        // activation.
        for (int start = 0; start < 2; ++start) {
            auto later = StartProbe(runtime_->path(), &line);
            QCOMPARE(line, "second");
            QVERIFY(later->waitForFinished(WaitMs));
            QCOMPARE(later->exitCode(), 0);
            QCOMPARE(NextLine(*first), "activated");
        }
        QCOMPARE(first->state(), QProcess::Running);
        Stop(*first);
    }

    void lockOfAKilledInstanceIsTakenOver() {
        QByteArray line;
        auto killed = StartProbe(runtime_->path(), &line);
        QCOMPARE(line, "running");
        ::kill(pid_t(killed->processId()), SIGKILL);
        QVERIFY(killed->waitForFinished(WaitMs));

        auto next = StartProbe(runtime_->path(), &line);
        // The next probe must become the running one despite those leftovers.
        QCOMPARE(line, "running");
        auto later = StartProbe(runtime_->path(), &line);
        QCOMPARE(line, "second");
        QCOMPARE(NextLine(*next), "activated");
        Stop(*next);
    }

    void socketIsNamedForTheUserAndClosedToOthers() {
        QByteArray line;
        auto first = StartProbe(runtime_->path(), &line);
        QCOMPARE(line, "running");
        const QFileInfo socket(
            QStringLiteral("%1/Discotario-%2.socket").arg(runtime_->path()).arg(getuid()));
        QVERIFY(socket.exists());
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        // No group or other permission bit may be set on the socket.
        QCOMPARE(socket.permissions() & others, QFile::Permissions());
        Stop(*first);
    }

  private:
    std::unique_ptr<QTemporaryDir> runtime_;
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
