/*
 * Holds the one shared protocol pointer, which starts out empty.
 */
#include "modules/protocol.h"

std::shared_ptr<IProtokoll> GlobalProtokoll;
