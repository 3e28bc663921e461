/*
 * Drives the main window's four song menu items through a scripted file chooser and a fake
 * playback that logs every call, then checks which items are enabled, which playback calls were
 * made and which critical messages were shown. Two more tests use the playback from
 * MakeMediaPlayback on a fixture tone: stop keeps the position, a second play resumes, play after
 * the end restarts, close empties the player, and a refused file closes the song that was open.
 * The tests skip when GStreamer has no MP3 decoder.
 */
#include <QAction>
#include <QSignalSpy>
#include <QTest>
#include <deque>

#include "data_directory.h"
#include "ui/main/dialogs.h"
#include "ui/main/main_window.h"
#include "ui/main/media_player.h"
#include "ui/main/qt_media_playback.h"

namespace {

// Chooses files from a script and remembers the filters it was given.
class TSongChooser : public TScriptedDialogs {
  public:
    std::deque<QString> Files;
    QStringList Filters;

    QString OpenFileName(QWidget*, const QString& filter) override {
        Filters << filter;
        // Each chooser call takes the next scripted name, so a test must queue one name per
        // AbrirCancion1 trigger.
        const QString file = Files.front();
        Files.pop_front();
        return file;
    }
};

// Plays nothing; keeps the rules of a real playback: a refused open leaves
// no song open, and play or stop without a song fail.
class TFakePlayback : public TMediaPlayback {
  public:
    explicit TFakePlayback(QStringList& calls) : calls_(calls) {}

    void Open(const QString& path) override {
        calls_ << QStringLiteral("open ") + path;
        // The flag is cleared before the throw, so a refused open also drops a song that was open
        // before, which the last two rows of the menu table rely on.
        open_ = path != u"broken.mp3";
        if (!open_) {
            throw TMediaError("Could not determine type of stream.");
        }
    }
    void Play() override { Step(QStringLiteral("play")); }
    void Stop() override { Step(QStringLiteral("stop")); }
    void Close() override {
        calls_ << QStringLiteral("close");
        open_ = false;
    }

  private:
    void Step(const QString& name) {
        // The call is logged before the check, so a failing play or stop still shows up in the
        // expected calls list.
        calls_ << name;
        if (!open_) {
            throw TMediaError("No MCI device open");
        }
    }

    // The list belongs to the test and must outlive this object, which the form owns once it is
    // passed to SetMediaPlayer.
    QStringList& calls_;
    bool open_ = false;
};

// The four items as letters, '-' for a disabled one: "ACIP" is all enabled.
QString EnabledItems(const TForm1& form) {
    QString items;
    // The array order fixes each letter's position: open, close, play, stop.
    const std::pair<QAction*, QChar> letters[] = {{form.AbrirCancion1, u'A'},
                                                  {form.CerrarCancion1, u'C'},
                                                  {form.Iniciar1, u'I'},
                                                  {form.Parar1, u'P'}};
    for (const auto& [item, letter] : letters) {
        items += item->isEnabled() ? letter : u'-';
    }
    return items;
}

// Opens the fixture song, 0.8 s of a 440 Hz tone (sox, then lame at 32 kbit/s
// mono): the empty text when it opened, or why not.
QString OpenFixture(TMediaPlayback& playback) {
    try {
        // QFINDTESTDATA resolves the fixture path relative to the test's source or build
        // directory.
        playback.Open(QFINDTESTDATA("fixtures/tone.mp3"));
        return {};
    } catch (const TMediaError& error) {
        return QString::fromUtf8(error.what());
    }
}

// GStreamer says so when no element decodes the file's format.
bool NoDecoder(const QString& failure) {
    return failure.contains(u"missing a plug-in");
}

// How long a wait for the player may last: sound plays in real time, and a
// machine busy with a parallel build can hold the player back for seconds.
constexpr int PlaybackWaitMs = 20000;

// Waits until the player's position passes `position` milliseconds.
bool PlaysPast(const QMediaPlayer& player, qint64 position) {
    // qWaitFor keeps processing events while it polls, so the player's position updates can
    // arrive.
    return QTest::qWaitFor([&] { return player.position() > position; }, PlaybackWaitMs);
}

}  // namespace

class TestMp3Menu : public QObject {
    Q_OBJECT

  private slots:
    // Installs the chooser before each row, so every dialog the form opens goes through the
    // script.
    void init() { SetDialogs(&dialogs_); }
    void cleanup() {
        SetDialogs(nullptr);
        // Resetting clears queued files, recorded filters and shown messages, so rows cannot leak
        // into each other.
        dialogs_ = {};
    }

    void menuFollowsThePlayer_data();
    void menuFollowsThePlayer();
    void realSongOpensPlaysStopsAndCloses();
    void realPlaybackRefusesWhatItCannotPlay_data();
    void realPlaybackRefusesWhatItCannotPlay();

  private:
    TDataDirectory home_;
    TSongChooser dialogs_;
};

void TestMp3Menu::menuFollowsThePlayer_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("items");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("errors");

    const QString song = QStringLiteral("open song.mp3");
    const QString other = QStringLiteral("open other.mp3");
    const QString broken = QStringLiteral("open broken.mp3");
    const QString cancel = QStringLiteral("open");
    const QString play = QStringLiteral("play");
    const QString stop = QStringLiteral("stop");
    const QString close = QStringLiteral("close");
    const QString refused = QStringLiteral("Could not determine type of stream.");
    // This text ends in a period that the fake's exception text lacks, so the form does not show
    // the exception text unchanged.
    const QString noDevice = QStringLiteral("No MCI device open.");

    // Each row gives the steps, the expected item letters, the playback calls in order and the
    // texts of the error boxes shown.
    QTest::newRow("at start") << QStringList{} << "A---" << QStringList{} << QStringList{};
    QTest::newRow("chooser cancelled")
        << QStringList{cancel} << "A---" << QStringList{} << QStringList{};
    QTest::newRow("song open") << QStringList{song} << "ACI-" << QStringList{song} << QStringList{};
    QTest::newRow("playing") << QStringList{song, play} << "ACIP" << QStringList{song, play}
                             << QStringList{};
    QTest::newRow("stopped") << QStringList{song, play, stop} << "ACI-"
                             << QStringList{song, play, stop} << QStringList{};
    QTest::newRow("played again after a stop")
        << QStringList{song, play, stop, play} << "ACIP" << QStringList{song, play, stop, play}
        << QStringList{};
    QTest::newRow("play while playing") << QStringList{song, play, play} << "ACIP"
                                        << QStringList{song, play, play} << QStringList{};
    QTest::newRow("closed while playing") << QStringList{song, play, close} << "A---"
                                          << QStringList{song, play, close} << QStringList{};
    QTest::newRow("closed before playing")
        << QStringList{song, close} << "A---" << QStringList{song, close} << QStringList{};
    QTest::newRow("opened again after a close") << QStringList{song, close, other} << "ACI-"
                                                << QStringList{song, close, other} << QStringList{};
    QTest::newRow("second song while playing keeps Parar")
        << QStringList{song, play, other} << "ACIP" << QStringList{song, play, other}
        << QStringList{};
    // A cancelled chooser makes no playback call, so the song keeps playing and Parar stays
    // enabled.
    QTest::newRow("chooser cancelled while playing")
        << QStringList{song, play, cancel} << "ACIP" << QStringList{song, play} << QStringList{};
    QTest::newRow("refused at start")
        << QStringList{broken} << "A---" << QStringList{broken} << QStringList{refused};
    // Here the song opens and shows ACI-. The broken file is refused and the fake drops the song,
    // so the play that follows fails with noDevice, yet the menu still reads ACI-.
    QTest::newRow("refused after a song, then play")
        << QStringList{song, broken, play} << "ACI-" << QStringList{song, broken, play}
        << QStringList{refused, noDevice};
    // A refusal while playing leaves the menu at ACIP, and the stop that follows fails because the
    // fake has no song open.
    QTest::newRow("refused while playing, then stop")
        << QStringList{song, play, broken, stop} << "ACIP" << QStringList{song, play, broken, stop}
        << QStringList{refused, noDevice};
}

void TestMp3Menu::menuFollowsThePlayer() {
    QFETCH(QStringList, steps);
    QFETCH(QString, items);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, errors);

    TForm1 form;
    QStringList made;
    form.SetMediaPlayer(std::make_unique<TFakePlayback>(made));
    for (const QString& step : steps) {
        if (step.startsWith(u"open")) {
            // mid(5) strips "open " from the step and leaves the file name. For the bare "open"
            // step it leaves nothing, and the form then makes no open call.
            dialogs_.Files.push_back(step.mid(5));
            form.AbrirCancion1->trigger();
        } else if (step == u"play") {
            form.Iniciar1->trigger();
        } else if (step == u"stop") {
            form.Parar1->trigger();
        } else if (step == u"close") {
            form.CerrarCancion1->trigger();
        }
    }
    // Compared after all steps have run, so only the final menu state matters.
    QCOMPARE(EnabledItems(form), items);
    QCOMPARE(made, calls);
    QStringList shown;
    for (const TShownMessage& message : dialogs_.Shown) {
        // Every message shown must be a critical box with the program's caption; only the texts
        // are compared as a list.
        QCOMPARE(message.Icon, QMessageBox::Critical);
        QCOMPARE(message.Caption, QStringLiteral("Discotario"));
        shown << message.Text;
    }
    QCOMPARE(shown, errors);
    // Checked on each chooser call, including the cancelled ones.
    for (const QString& filter : dialogs_.Filters) {
        QCOMPARE(filter, QStringLiteral("Ficheros Mp3 (*.mp3);;Todos los Ficheros  (*)"));
    }
}

void TestMp3Menu::realSongOpensPlaysStopsAndCloses() {
    const std::unique_ptr<TMediaPlayback> playback = MakeMediaPlayback();
    // The cast fails unless the factory returns the Qt playback, and the test needs it to watch
    // the underlying QMediaPlayer.
    const auto* qt = dynamic_cast<TQtMediaPlayback*>(playback.get());
    QVERIFY(qt != nullptr);
    const QMediaPlayer& player = qt->Player();
    const QString failure = OpenFixture(*playback);
    // An MP3 decoder is a machine dependency, so its absence skips the test instead of failing it.
    if (NoDecoder(failure)) {
        QSKIP(
            qPrintable(QStringLiteral("GStreamer on this machine cannot decode MP3: ") + failure));
    }
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    playback->Play();
    QVERIFY(PlaysPast(player, 150));
    playback->Stop();
    // The stop may take effect asynchronously, so the test waits for the state to change before it
    // reads the position.
    QTRY_VERIFY_WITH_TIMEOUT(player.playbackState() != QMediaPlayer::PlayingState, PlaybackWaitMs);
    const qint64 stoppedAt = player.position();
    QVERIFY2(stoppedAt > 150, "the stop lost the position");
    // After 150 ms with no playback, the position must not have moved.
    QTest::qWait(150);
    QCOMPARE(player.position(), stoppedAt);

    // The second play goes on from the stop, not from the start.
    QSignalSpy moved(&player, &QMediaPlayer::positionChanged);
    playback->Play();
    QVERIFY(PlaysPast(player, stoppedAt + 100));
    // Every position reported after the second play must be at or past the stop point.
    for (const QList<QVariant>& signal : moved) {
        QVERIFY2(signal.at(0).toLongLong() >= stoppedAt, "the song started over");
    }

    // Played to its end, it starts again from the beginning.
    QTRY_COMPARE_WITH_TIMEOUT(player.mediaStatus(), QMediaPlayer::EndOfMedia, PlaybackWaitMs);
    // The 200 ms margin below the end position separates a restart from the player simply sitting
    // at its end.
    const qint64 end = player.position();
    playback->Play();
    QTRY_VERIFY_WITH_TIMEOUT(
        player.playbackState() == QMediaPlayer::PlayingState && player.position() < end - 200,
        PlaybackWaitMs);

    playback->Close();
    // Checked without waiting, so Close must empty the player before it returns.
    QCOMPARE(player.mediaStatus(), QMediaPlayer::NoMedia);
    QVERIFY_THROWS_EXCEPTION(TMediaError, playback->Play());
}

void TestMp3Menu::realPlaybackRefusesWhatItCannotPlay_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("exists");
    // A missing file has no bytes and is never created, because its row sets exists to false.
    QTest::newRow("missing file") << QByteArray() << false;
    QTest::newRow("empty file") << QByteArray() << true;
    QTest::newRow("text named .mp3") << QByteArray("Lista de canciones\r\n") << true;
}

// A refused file closes the song that was open before, as the menu expects.
void TestMp3Menu::realPlaybackRefusesWhatItCannotPlay() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, exists);
    const QString path = QDir::current().filePath(QStringLiteral("refused.mp3"));
    // Removes any file left by an earlier row, so the "missing file" row really has none.
    QFile::remove(path);
    if (exists) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const std::unique_ptr<TMediaPlayback> playback = MakeMediaPlayback();
    // The fixture is opened first so that the refusal can be seen closing it.
    const QString failure = OpenFixture(*playback);
    if (NoDecoder(failure)) {
        QSKIP(
            qPrintable(QStringLiteral("GStreamer on this machine cannot decode MP3: ") + failure));
    }
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    try {
        playback->Open(path);
        QFAIL("the file was opened");
    } catch (const TMediaError& error) {
        // Any non-empty reason is accepted, since the failure text depends on the backend.
        QVERIFY(qstrlen(error.what()) > 0);
    }
    try {
        playback->Play();
        QFAIL("the former song is still open");
    } catch (const TMediaError& error) {
        // The exact text, with no trailing period, is what the playback itself throws when no song
        // is open.
        QCOMPARE(error.what(), "No MCI device open");
    }
}

QTEST_MAIN(TestMp3Menu)
#include "test_mp3_menu.moc"
