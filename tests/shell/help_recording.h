#pragma once
// A help manager that keeps every call instead of showing help.

#include "core/message_dialogs.h"

#include <QString>

#include <vector>

namespace textfenster {

class HilfeAufzeichnung : public IHelpManager {
public:
    void HilfeAufrufenData(int Kind, int Context, const QString &Topic) override
    {
        aufrufe.push_back({Kind, Context, Topic});
    }
    struct Aufruf {
        int kind;
        int kontext;
        QString thema;
    };
    std::vector<Aufruf> aufrufe;
};

} // namespace textfenster
