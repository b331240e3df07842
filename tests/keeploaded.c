// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// Preloaded into the sanitizer run's processes: a library stays loaded until the process ends, so
// that LeakSanitizer, which looks at exit, still sees what the library's globals hold. EGL unloads
// Mesa's driver when Qt's Wayland plugin ends, and what the driver held then shows as lost, in a
// module without a name that no suppression can match.
int dlclose(void *handle);

int dlclose(void *handle)
{
    (void)handle;
    return 0;
}
