#pragma once
// The life cycle of the notes: the annotations store ("vesk.anm"), the store
// of the current topic and the topic list are created and read after the
// works are loaded (NotizenLaden), written when the user saves and on close
// (NotizenSpeichern), and freed before the works are freed (NotizenFreigeben).
// GlobalNotizen is the current store: the topic's when a topic is loaded,
// else the annotations.

#include "core/vocabulary/verse_address.h"

#include <QString>

class QObject;
class TNotizen;
class TThemenListe;

extern TNotizen *GlobalAnmerkungen;
extern TNotizen *GlobalThemenNotizen;
extern TNotizen *GlobalNotizen;
extern TThemenListe *GlobalThemenListe;

// The notes folder and the annotations file in it (empty while no notes
// folder is set: nothing is then read or written).
QString NotizenVerzeichnis();
QString AnmerkungenDatei();

// Called after the works are (re)loaded; stores still loaded are freed
// first, so callers save them before (the records name work slots).
void NotizenLaden(QObject *Form);
// Saves the topic store, the index and the annotations (each through a
// temporary file); true when every step succeeded or the user chose to go
// on. The notes are saved even when the settings file is write-protected.
bool NotizenSpeichern(QObject *Control);
// Frees the two stores and the topic list; false (nothing freed) when one of
// the three is missing.
bool NotizenFreigeben(QObject *Form);
// Deletes the note of St after a question; true when it was deleted.
bool NotizLoeschenMitRueckfrage(QObject *Control, const TStelle &St);
// Saves and frees the notes, then frees the Bible handler (before works are
// installed or updated).
void NotizenSpeichernUndFreigeben();
