/*
 * Fixes two style hints, tooltips waking after 500 ms and Alt reaching the menu bar, and leaves
 * the rest to the proxied style.
 */
#include "platform/style.h"

namespace platform {

int PlatformStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                             QStyleHintReturn* returnData) const
{
    switch (hint) {
    case SH_ToolTip_WakeUpDelay:
        return 500;
    case SH_MenuBar_AltKeyNavigation:
        return 1;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

} // namespace platform
