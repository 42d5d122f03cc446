/*
 * Plays one file at a time for the song window, choosing the back end by suffix: "mid" goes to
 * FluidSynth, everything else to Qt Multimedia. Open assembles a back end in a local object and
 * moves it into FMidi or FAudio only once its steps have succeeded, so at most one of the two is
 * set; the other methods branch on which one exists. gOffen is shared by all instances and
 * reserves the device for one of them until its Close. FluidSynth has no paused status, so
 * FPausiert carries that state for both back ends.
 */
#include "songs/ui/song_playback.h"

#include <QAudioOutput>
#include <QFile>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

#include <fluidsynth.h>

QString TLiedMediaPlayer::Audiotreiber;
QString TLiedMediaPlayer::Audiodatei;
QString TLiedMediaPlayer::Soundfont = QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2");

namespace {

// The player whose device is open; the device is exclusive.
const TLiedMediaPlayer *gOffen = nullptr;

// The length of a Standard MIDI File in ticks: the longest track's sum of
// delta times. 0 for a file that is no MIDI file.
int64_t midiLaenge(const QString &Datei)
{
    QFile f(Datei);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray d = f.read(16 * 1024 * 1024);
    // Reads past the end give 0, so a cut-off file needs no separate bounds test at each byte.
    auto u8 = [&d](qsizetype i) { return i < d.size() ? uint8_t(d[i]) : uint8_t(0); };
    auto u32 = [&](qsizetype i) {
        return uint32_t(u8(i)) << 24 | uint32_t(u8(i + 1)) << 16 | uint32_t(u8(i + 2)) << 8
               | u8(i + 3);
    };
    // A variable-length number of at most four bytes.
    auto vlq = [&u8](qsizetype &i, qsizetype ende) {
        // Seven bits per byte, and a set high bit means that another byte follows: 0x81 0x48 gives
        // 1 << 7 | 0x48 = 200.
        uint32_t n = 0;
        for (int k = 0; k < 4 && i < ende; ++k) {
            const uint8_t b = u8(i++);
            n = n << 7 | (b & 0x7F);
            if (!(b & 0x80))
                break;
        }
        return n;
    };
    if (!d.startsWith("MThd"))
        return 0;
    // Tracks start behind the header chunk, whose length field does not count its own eight bytes:
    // a length of 6 puts the first track at 14.
    qsizetype p = 8 + qsizetype(u32(4));
    int64_t laenge = 0;
    while (p + 8 <= d.size()) {
        // A chunk length that points beyond the data is cut to the end of the data. Chunks other
        // than MTrk are skipped by the same length.
        const qsizetype ende = std::min<qsizetype>(d.size(), p + 8 + qsizetype(u32(p + 4)));
        const bool spur = d.mid(p, 4) == "MTrk";
        qsizetype i = p + 8;
        int64_t tick = 0;
        uint8_t status = 0;
        while (spur && i < ende) {
            tick += vlq(i, ende);
            uint8_t b = u8(i);
            // Running status: a byte without the high bit is already data, so the last status
            // stays in force and i does not move.
            if (b & 0x80) {
                status = b;
                ++i;
            }
            if (status == 0xFF) {
                const uint8_t typ = u8(i++);
                // The right side of += is evaluated first (C++17), so the skip counts from behind
                // the length bytes that vlq has consumed.
                i += qsizetype(vlq(i, ende));
                if (typ == 0x2F)
                    break;
            } else if (status == 0xF0 || status == 0xF7) {
                i += qsizetype(vlq(i, ende));
            } else {
                const uint8_t art = status & 0xF0;
                // Program change and channel pressure carry one data byte, the other channel
                // messages two.
                i += art == 0xC0 || art == 0xD0 ? 1 : 2;
            }
        }
        if (spur)
            laenge = std::max(laenge, tick);
        p = ende;
    }
    return laenge;
}

} // namespace

// Owns the raw FluidSynth handles. The null tests let it also clear up a half-built object when
// Open returns early. The order matters: the audio driver goes first because it pulls sound from
// the synth, then the player that feeds the synth, then the synth, and last the settings it was
// made from.
struct TLiedMediaPlayer::Midi {
    fluid_settings_t *settings = nullptr;
    fluid_synth_t *synth = nullptr;
    fluid_player_t *player = nullptr;
    fluid_audio_driver_t *driver = nullptr;
    int64_t laenge = 0;
    ~Midi()
    {
        if (driver)
            delete_fluid_audio_driver(driver);
        if (player) {
            fluid_player_stop(player);
            delete_fluid_player(player);
        }
        if (synth)
            delete_fluid_synth(synth);
        if (settings)
            delete_fluid_settings(settings);
    }
};

struct TLiedMediaPlayer::Audio {
    QMediaPlayer player;
    QAudioOutput output;
    Audio() { player.setAudioOutput(&output); }
};

TLiedMediaPlayer::TLiedMediaPlayer(QObject *parent) : QObject(parent) {}

// Without Close, gOffen would go on pointing at a destroyed player and Open would refuse every
// other one.
TLiedMediaPlayer::~TLiedMediaPlayer() { Close(); }

bool TLiedMediaPlayer::Open()
{
    if (gOffen && gOffen != this)
        return false;
    // Opening again replaces this player's own file, so a failure further down leaves it closed
    // and the device free.
    Close();
    if (!QFileInfo(FileName).isFile())
        return false;
    if (QFileInfo(FileName).suffix().compare(QLatin1String("mid"), Qt::CaseInsensitive) == 0) {
        auto m = std::make_unique<Midi>();
        m->settings = new_fluid_settings();
        if (!Audiotreiber.isEmpty())
            fluid_settings_setstr(m->settings, "audio.driver", Audiotreiber.toUtf8().constData());
        if (!Audiodatei.isEmpty())
            fluid_settings_setstr(m->settings, "audio.file.name", Audiodatei.toUtf8().constData());
        // The player stops at the end of the song instead of waiting.
        fluid_settings_setint(m->settings, "player.reset-synth", 1);
        m->synth = new_fluid_synth(m->settings);
        if (!m->synth
            || fluid_synth_sfload(m->synth, Soundfont.toUtf8().constData(), 1) == FLUID_FAILED)
            return false;
        m->player = new_fluid_player(m->synth);
        if (!m->player || fluid_player_add(m->player, FileName.toUtf8().constData()) != FLUID_OK)
            return false;
        // Measured once here, because Position and Length are polled while the file plays.
        m->laenge = midiLaenge(FileName);
        FMidi = std::move(m);
    } else {
        auto a = std::make_unique<Audio>();
        a->player.setSource(QUrl::fromLocalFile(FileName));
        if (a->player.error() != QMediaPlayer::NoError)
            return false;
        FAudio = std::move(a);
    }
    gOffen = this;
    return true;
}

bool TLiedMediaPlayer::Play()
{
    FPausiert = false;
    if (FMidi) {
        // The output is opened at the first Play and kept over Stop until Close. If it cannot be
        // opened, the player stays loaded and the caller has to close it.
        if (!FMidi->driver)
            FMidi->driver = new_fluid_audio_driver(FMidi->settings, FMidi->synth);
        if (!FMidi->driver)
            return false;
        return fluid_player_play(FMidi->player) == FLUID_OK;
    }
    if (FAudio) {
        FAudio->player.play();
        return FAudio->player.error() == QMediaPlayer::NoError;
    }
    return false;
}

void TLiedMediaPlayer::Pause()
{
    // Play clears FPausiert and starts the back end again. FluidSynth does not rewind on a stop,
    // so it goes on from where it was.
    if (Mode() == TMpMode::mpPaused) {
        Play();
        return;
    }
    if (Mode() != TMpMode::mpPlaying)
        return;
    if (FMidi) {
        fluid_player_stop(FMidi->player);
        // The stopped player sends no more note-offs, so sounding notes would ring on; -1 means
        // all channels.
        fluid_synth_all_notes_off(FMidi->synth, -1);
    } else if (FAudio) {
        FAudio->player.pause();
    }
    FPausiert = true;
}

void TLiedMediaPlayer::Stop()
{
    if (FMidi && FMidi->player)
        fluid_player_stop(FMidi->player);
    if (FAudio)
        FAudio->player.stop();
    FPausiert = false;
}

void TLiedMediaPlayer::Close()
{
    Stop();
    FMidi.reset();
    FAudio.reset();
    if (gOffen == this)
        gOffen = nullptr;
}

TMpMode TLiedMediaPlayer::Mode() const
{
    if (!FMidi && !FAudio)
        return TMpMode::mpNotReady;
    // Tested before the back ends, since neither of the branches below can report a pause.
    if (FPausiert)
        return TMpMode::mpPaused;
    if (FMidi)
        return FMidi->driver && fluid_player_get_status(FMidi->player) == FLUID_PLAYER_PLAYING
                   ? TMpMode::mpPlaying
                   : TMpMode::mpStopped;
    return FAudio->player.playbackState() == QMediaPlayer::PlayingState ? TMpMode::mpPlaying
                                                                        : TMpMode::mpStopped;
}

int TLiedMediaPlayer::DeviceID() const { return FMidi || FAudio ? 1 : 0; }

int64_t TLiedMediaPlayer::Position() const
{
    if (FMidi) {
        // A pause stops the player, which then reports itself done.
        if (!FPausiert && fluid_player_get_status(FMidi->player) == FLUID_PLAYER_DONE)
            return Length();
        // The tick count may run past the last event; the cap keeps Position within Length.
        // Together with the return above, a finished song has Position equal to Length, which is
        // how the song window notices the end.
        return std::min<int64_t>(fluid_player_get_current_tick(FMidi->player), FMidi->laenge);
    }
    return FAudio ? FAudio->player.position() : 0;
}

int64_t TLiedMediaPlayer::Length() const
{
    if (FMidi)
        return FMidi->laenge;
    return FAudio ? FAudio->player.duration() : 0;
}
