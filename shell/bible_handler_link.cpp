/*
 * Owns the single Bible handler, creating the do-nothing one on first access.
 */
#include "shell/bible_handler_link.h"

namespace {
std::unique_ptr<IShellBibHandler> &handler()
{
    static std::unique_ptr<IShellBibHandler> h = std::make_unique<IShellBibHandler>();
    return h;
}
} // namespace

IShellBibHandler &ShellBibHandler()
{
    return *handler();
}

void SetShellBibHandler(std::unique_ptr<IShellBibHandler> Handler)
{
    // The previous handler is destroyed here, ending references fetched earlier.
    handler() = Handler ? std::move(Handler) : std::make_unique<IShellBibHandler>();
}
