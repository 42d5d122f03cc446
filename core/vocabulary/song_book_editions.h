#pragma once
// What the work catalogue says about the song-book editions beyond their
// descriptors: the letters that the three song-book editions of one family
// carry as the fourth character of their component names (key
// "musicXmlSorten" of core/data/work_descriptors.json).

#include <QByteArray>
#include <QStringList>

#include <array>

// The three letters of a catalogue text; 0 each when the key is missing or is
// not three upper-case letters (the latter listed in `Probleme`).
std::array<char, 3> LadeMusicXmlSorten(const QByteArray &Json, QStringList *Probleme = nullptr);
// The letters of the catalogue compiled into the program.
std::array<char, 3> StandardMusicXmlSorten();
