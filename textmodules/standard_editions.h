#pragma once
// Editions in the standard book numbering whose verse text is in the common
// module format and which need no hook of their own: they are read by the
// base class of their family as it is. The sample King James work (component
// "KJV") is one of them.

#include "textmodules/adapter_registry.h"

#include <vector>

// The classes of this unit, in registration order.
std::vector<TAdapterKlasse> StandardAusgabenKlassen();
