#pragma once
// A text work with a verse index made by hand and no verse text: enough for
// the word index, which decodes its lists against the verse index. Header
// only, so that fuzz targets use it without the fixture library.

#include "core/vocabulary/work_descriptor.h"
#include "textengine/format/verse_index.h"
#include "textengine/works/text_work.h"

#include <cstdint>
#include <initializer_list>
#include <memory>

class HandMadeWork : public TTextObjekt {
public:
    // `books` are books 1, 2, ... as the index stores them; `verses` the verse
    // count of each of their chapters, book after book.
    HandMadeWork(std::initializer_list<TBDaten> books, std::initializer_list<int> verses)
    {
        FDesc = &desc;
        FBax = std::make_unique<TBax>();
        TBax &b = *FBax;
        b.DU = {1, uint8_t(books.size())};
        b.PB = books;
        uint32_t before = 0;
        for (int n : verses) {
            b.PK.push_back(TKDaten{1, uint8_t(n), 0, before});
            before += uint32_t(n);
        }
        b.PV.assign(before, 0);
    }
    TBibDesc desc;
};
