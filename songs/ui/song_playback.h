#pragma once
// The media player of the song window: MIDI files through FluidSynth with a
// General MIDI sound font, other audio files through Qt Multimedia. One
// player of the program may have a device open at a time, as the media
// device of the song window allows.
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

enum class TMpMode { mpNotReady, mpStopped, mpPlaying, mpPaused, mpOpen };

class TLiedMediaPlayer : public QObject {
    Q_OBJECT
public:
    explicit TLiedMediaPlayer(QObject *parent = nullptr);
    ~TLiedMediaPlayer() override;

    QString FileName;
    // False with a device error: another player has its device open, the
    // file cannot be read or the output cannot be opened.
    bool Open();
    bool Play();
    // Pauses; while paused, resumes.
    void Pause();
    void Stop();
    void Close();
    TMpMode Mode() const;
    // 0 while no device is open.
    int DeviceID() const;
    // Ticks of a MIDI file, milliseconds of other audio.
    int64_t Position() const;
    int64_t Length() const;

    // The FluidSynth output: the audio driver by name (empty: FluidSynth's
    // default) and, for the driver "file", the file it writes.
    static QString Audiotreiber;
    static QString Audiodatei;
    // The General MIDI sound font.
    static QString Soundfont;

private:
    struct Midi;
    struct Audio;
    std::unique_ptr<Midi> FMidi;
    std::unique_ptr<Audio> FAudio;
    bool FPausiert = false;
};
