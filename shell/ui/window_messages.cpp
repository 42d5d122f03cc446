/*
 * Builds the event that carries a window message to a widget, under one event type registered on
 * first use.
 */
#include "shell/ui/window_messages.h"

TFensterNachricht::TFensterNachricht(uint32_t ANr, uintptr_t AWParam, QWidget *ASender)
    : QEvent(Typ()), Nr(ANr), WParam(AWParam), Sender(ASender)
{}

QEvent::Type TFensterNachricht::Typ()
{
    static const QEvent::Type typ = QEvent::Type(QEvent::registerEventType());
    return typ;
}
