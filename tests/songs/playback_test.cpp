// Playback of the sample songs: the transposed MIDI copy read back by mido,
// its sound rendered by FluidSynth and measured by sox, and the song
// window's play, pause and stop with the temporary files they make.
#include "songs/assembly/midi_copy.h"
#include "tests/songs/window_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fluidsynth.h>

namespace liedfenster {
namespace {

// The values sox's "stat" effect reports.
struct Klang {
    double laenge = 0, rms = 0;
    double hoerbar = 0; // without the silence before and after
};

// Runs sox twice over the same file: once as it is, for the full length and the loudness, and once
// with the silence cut off at both ends, for the audible length.
Klang messe(const QString &wav)
{
    QByteArray stat;
    werkzeug(QStringLiteral("sox"), {wav, QStringLiteral("-n"), QStringLiteral("stat")}, &stat);
    Klang k;
    const QString t = QString::fromUtf8(stat);
    const QRegularExpression laenge(QStringLiteral("Length \\(seconds\\):\\s+([0-9.]+)"));
    // stat also prints an "RMS delta" line, so the pattern has to include the word "amplitude".
    // The runs of blanks that sox uses to align its columns are matched by \s+.
    const QRegularExpression rms(QStringLiteral("RMS\\s+amplitude:\\s+([0-9.]+)"));
    k.laenge = laenge.match(t).captured(1).toDouble();
    k.rms = rms.match(t).captured(1).toDouble();
    QByteArray getrimmt;
    // The silence effect as used here trims the front: it drops sound until 0.01 s lie above 0.5 %
    // of full level. To trim the end as well, the sound is reversed, trimmed again and turned back
    // before stat measures it.
    werkzeug(QStringLiteral("sox"),
             {wav, QStringLiteral("-n"), QStringLiteral("silence"), QStringLiteral("1"),
              QStringLiteral("0.01"), QStringLiteral("0.5%"), QStringLiteral("reverse"),
              QStringLiteral("silence"), QStringLiteral("1"), QStringLiteral("0.01"),
              QStringLiteral("0.5%"), QStringLiteral("reverse"), QStringLiteral("stat")},
             &getrimmt);
    k.hoerbar = laenge.match(QString::fromUtf8(getrimmt)).captured(1).toDouble();
    return k;
}

// Renders a MIDI file as fast as the machine can into a WAV file.
void rendere(const QString &midi, const QString &wav)
{
    // The settings come first, since the synth is built from them and the file renderer later
    // takes its output name from audio.file.name. An ASSERT that fails in here leaves this
    // function but not the calling test, which goes on to measure.
    fluid_settings_t *s = new_fluid_settings();
    fluid_settings_setstr(s, "audio.file.name", wav.toUtf8().constData());
    fluid_settings_setint(s, "player.reset-synth", 1);
    fluid_synth_t *synth = new_fluid_synth(s);
    ASSERT_NE(fluid_synth_sfload(synth, TLiedMediaPlayer::Soundfont.toUtf8().constData(), 1),
              FLUID_FAILED);
    fluid_player_t *player = new_fluid_player(synth);
    ASSERT_EQ(fluid_player_add(player, midi.toUtf8().constData()), FLUID_OK);
    fluid_player_play(player);
    fluid_file_renderer_t *r = new_fluid_file_renderer(synth);
    ASSERT_NE(r, nullptr);
    // Each processed block writes a piece of sound and moves the synth's clock on, and the player
    // follows that clock, not real time. The loop therefore ends as soon as the last event has
    // been rendered, or at the first write error.
    while (fluid_player_get_status(player) == FLUID_PLAYER_PLAYING)
        if (fluid_file_renderer_process_block(r) != FLUID_OK)
            break;
    // Taken down in reverse order of creation: renderer and player hold on to the synth, and the
    // synth uses the settings.
    delete_fluid_file_renderer(r);
    delete_fluid_player(player);
    delete_fluid_synth(synth);
    delete_fluid_settings(s);
}

// With -c the script itself is the program, so the MIDI path arrives as sys.argv[1]. Trimming
// removes the newline that print adds, which would otherwise cling to the last number.
QString mido(const QString &skript, const QString &midi)
{
    return QString::fromUtf8(
               werkzeug(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), skript, midi}))
        .trimmed();
}

// Iterating a MidiFile merges its tracks in time order. Note-ons of velocity 0 count too, as the
// filter looks at the type alone; source and copy are read by the same rule, so their lists can be
// compared index by index.
const char kNoten[] = "import mido,sys\n"
                      "m=mido.MidiFile(sys.argv[1])\n"
                      "print(' '.join(str(x.note) for x in m if x.type=='note_on'))";
const char kLaenge[] = "import mido,sys\nprint(mido.MidiFile(sys.argv[1]).length)";

TEST_F(LiedFenster, TheTransposedCopyPlaysAsLongAsTheSongAndIsNotSilent)
{
    const QString quelle = QDir(notenOrdner).filePath(QStringLiteral("WT001.mid"));
    ASSERT_TRUE(QFileInfo::exists(quelle));
    const QString kopie = dir.filePath(QStringLiteral("kopie.mid"));
    // Up two semitones at 100 % speed, so pitches change and the length must not.
    EXPECT_EQ(TransponiereMidiDatei(quelle, kopie, 2, 100), 0);
    const QStringList original = mido(QString::fromLatin1(kNoten), quelle).split(QLatin1Char(' '));
    const QStringList transponiert =
        mido(QString::fromLatin1(kNoten), kopie).split(QLatin1Char(' '));
    ASSERT_EQ(original.size(), transponiert.size());
    // Splitting an empty answer still gives a list of one, so two failed reads would agree in
    // size. The minimum rules that out.
    ASSERT_GT(original.size(), 10);
    for (int i = 0; i < original.size(); ++i)
        EXPECT_EQ(transponiert[i].toInt(), original[i].toInt() + 2);
    // Length as mido computes it from the copy, here 10 s; the bounds on the rendered sound below
    // build on it.
    const double sekunden = mido(QString::fromLatin1(kLaenge), kopie).toDouble();
    EXPECT_NEAR(sekunden, 10.0, 0.01);

    const QString wav = dir.filePath(QStringLiteral("lied.wav"));
    rendere(kopie, wav);
    const Klang k = messe(wav);
    EXPECT_GT(k.rms, 0.005);
    // The sound lasts as long as the notes, with the release of the last.
    EXPECT_GE(k.hoerbar, sekunden - 0.05);
    EXPECT_LE(k.hoerbar, sekunden + 0.5);
    EXPECT_GE(k.laenge, k.hoerbar);

    // At 180 % the copy is shorter by that factor.
    const QString schnell = dir.filePath(QStringLiteral("schnell.mid"));
    EXPECT_EQ(TransponiereMidiDatei(quelle, schnell, 0, 180), 0);
    // 10 s / 1.8 is about 5.56 s.
    EXPECT_NEAR(mido(QString::fromLatin1(kLaenge), schnell).toDouble(), sekunden / 1.8, 0.05);
}

TEST_F(LiedFenster, TheWindowPlaysTheSongToTheEndAndRemovesItsCopy)
{
    TWidgetLied &l = oeffne(QStringLiteral("1"));
    ASSERT_TRUE(l.Running);
    l.NotenTransponieren(2);
    l.LRV->InfoLied.NSpeedPosition = 180;
    const QString wav = dir.filePath(QStringLiteral("abgespielt.wav"));
    // These two are static, so they hold for each player in the process. They must be set before
    // playback starts and cleared at the end, or later tests would write to this file as well.
    TLiedMediaPlayer::Audiotreiber = QStringLiteral("file");
    TLiedMediaPlayer::Audiodatei = wav;
    l.AcBLAbspielenExecute();
    // The streamed part is evaluated when the check fails, which is when a message exists, so
    // front() is not called on an empty list.
    EXPECT_TRUE(meldungen->texte.empty()) << meldungen->texte.front().toStdString();
    ASSERT_TRUE(l.Timer1->isActive());
    EXPECT_EQ(l.MediaPlayer->Mode(), TMpMode::mpPlaying);
    // Kept now, because the name is needed after playback to check that the file has gone.
    const QString kopie = l.MediaPlayer->FileName;
    EXPECT_EQ(QFileInfo(kopie).absolutePath(),
              QFileInfo(dir.filePath(QStringLiteral("tmp"))).absoluteFilePath());
    EXPECT_TRUE(QFileInfo::exists(kopie));
    l.WgAktionenAktualisieren();
    EXPECT_FALSE(l.LRV->InfoLied.NEnabledPlay);
    EXPECT_TRUE(l.LRV->InfoLied.NEnabledStop);
    EXPECT_FALSE(l.LRV->InfoLied.NSpeedVisible);
    // A second window cannot open the device meanwhile.
    {
        // The inner block destroys the second window before the wait below, so just the playing
        // window is left while the song runs out.
        TWidgetLied zweites(nullptr);
        zweites.AfterConstruction();
        zweites.LiedOeffnen(TVerweisInfo(), false, notenOrdner, notenName, QStringLiteral("2"));
        zweites.AcBLAbspielenExecute();
        ASSERT_EQ(meldungen->texte.size(), 1u);
        EXPECT_EQ(meldungen->texte[0],
                  QStringLiteral("Bitte beenden Sie erst das Abspielen im anderen Fenster."));
        EXPECT_FALSE(zweites.Timer1->isActive());
    }
    // Nobody calls stop here: the window's own timer has to notice the end of the song, close the
    // device and delete the copy. The 120 s are a ceiling for slow machines; the song itself takes
    // about 5.6 s.
    ASSERT_TRUE(waitUntil([&] { return !l.Timer1->isActive(); }, std::chrono::seconds(120)));
    EXPECT_EQ(l.MediaPlayer->DeviceID(), 0);
    EXPECT_FALSE(QFileInfo::exists(kopie));
    // The work's own file stays.
    EXPECT_TRUE(QFileInfo::exists(QDir(notenOrdner).filePath(QStringLiteral("WT001.mid"))));
    l.WgAktionenAktualisieren();
    EXPECT_TRUE(l.LRV->InfoLied.NEnabledPlay);
    EXPECT_EQ(l.LRV->InfoLied.NPlayPosition, 0);
    TLiedMediaPlayer::Audiotreiber.clear();
    TLiedMediaPlayer::Audiodatei.clear();
    const Klang k = messe(wav);
    EXPECT_GT(k.rms, 0.005);
    // 10 s at 180 % is about 5.56 s, so at least 5.26 s must be audible. A playback cut off early
    // would fail here.
    EXPECT_GE(k.hoerbar, 10.0 / 1.8 - 0.3);
}

TEST_F(LiedFenster, PauseResumesAndStopRemovesTheCopy)
{
    TWidgetLied &l = oeffne(QStringLiteral("2"));
    ASSERT_TRUE(l.Running);
    TLiedMediaPlayer::Audiotreiber = QStringLiteral("file");
    TLiedMediaPlayer::Audiodatei = dir.filePath(QStringLiteral("pause.wav"));
    l.AcBLAbspielenExecute();
    ASSERT_TRUE(l.Timer1->isActive());
    const QString kopie = l.MediaPlayer->FileName;
    // The same action pauses and resumes: the call here leads to mpPaused, the second one further
    // down back to mpPlaying.
    l.AcBLPauseExecute();
    EXPECT_EQ(l.MediaPlayer->Mode(), TMpMode::mpPaused);
    // A paused song is not at its end: the poll leaves it paused.
    EXPECT_LT(l.MediaPlayer->Position(), l.MediaPlayer->Length());
    // The timer's handler is called directly, so the poll surely runs once during the pause
    // without waiting for the event loop.
    l.Timer1Timer();
    EXPECT_EQ(l.MediaPlayer->Mode(), TMpMode::mpPaused);
    EXPECT_TRUE(l.Timer1->isActive());
    l.WgAktionenAktualisieren();
    EXPECT_TRUE(l.LRV->InfoLied.NDownPause);
    l.AcBLPauseExecute();
    EXPECT_EQ(l.MediaPlayer->Mode(), TMpMode::mpPlaying);
    l.AcBLStopExecute();
    EXPECT_FALSE(l.Timer1->isActive());
    EXPECT_FALSE(QFileInfo::exists(kopie));
    EXPECT_EQ(l.MediaPlayer->Mode(), TMpMode::mpNotReady);
    TLiedMediaPlayer::Audiotreiber.clear();
    TLiedMediaPlayer::Audiodatei.clear();
    // The melody file of this book does not exist: the message, no playback.
    l.AcBLAbspielen1Execute();
    // Exactly one message also shows that playing, pausing and stopping before it raised none.
    ASSERT_EQ(meldungen->texte.size(), 1u);
    EXPECT_EQ(
        meldungen->texte[0],
        QStringLiteral("Aus technischen Gründen ist eine akustische Wiedergabe nicht möglich."));
    EXPECT_FALSE(l.Timer1->isActive());
}

} // namespace
} // namespace liedfenster
