/*
 * Keeps one registered callback in a function-local static; showing does nothing until one is set.
 */
#include "common/ui/versionbox.h"

namespace {

std::function<void(QWidget*)>& handler()
{
    static std::function<void(QWidget*)> h;
    return h;
}

} // namespace

void SetVersionBoxHandler(std::function<void(QWidget*)> h)
{
    handler() = std::move(h);
}

void ShowRegisteredVersionBox(QWidget* parent)
{
    if (handler())
        handler()(parent);
}
