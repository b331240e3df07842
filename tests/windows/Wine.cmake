# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
# Cross-built for Windows, the suites run under Wine on one Windows desktop per
# test run (the end-to-end driver's, held by tests/e2e/wine_desktop.py: Xvfb,
# openbox and a fresh Wine prefix), made by a fixture in CTest's own temporary
# folder and removed after the last suite.
# Each test program finds Qt's and mingw-w64's DLLs through WINEPATH, and its
# platform plugin beside Qt's: Qt's real windows plugin.
find_program(VORLENTA_SYSTEM_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
vorlenta_require(PROGRAMS wine:wine wineboot:wine wineserver:wine Xvfb:xvfb openbox:openbox xprop:x11-utils
                          xdotool:xdotool xwininfo:x11-utils setpriv:util-linux fc-list:fontconfig
                 PYTHON ${VORLENTA_SYSTEM_PYTHON} PYTHON_MODULES Xlib:python3-xlib png:python3-png)
set(VORLENTA_WINE_DESKTOP ${PROJECT_BINARY_DIR}/Testing/Temporary/wine-desktop)
set(wine_desktop ${VORLENTA_SYSTEM_PYTHON} -B ${PROJECT_SOURCE_DIR}/tests/e2e/wine_desktop.py)
include(${PROJECT_SOURCE_DIR}/cmake/MingwRuntime.cmake)
vorlenta_mingw_runtime(runtime)
set(dll_path --path ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS})
foreach(path IN LISTS runtime)
    get_filename_component(directory ${path} DIRECTORY)
    list(APPEND dll_path --path ${directory})
endforeach()
# Qt Test writes to a console's output only, or to the debugger when the program has no console, as under
# Wine: each suite writes its log to a file, which the runner passes on once the suite has ended.
#   vorlenta_wine_test(NAME PROGRAM)
function(vorlenta_wine_test name program)
    set(log ${CMAKE_CURRENT_BINARY_DIR}/${name}.log)
    add_test(NAME ${name} COMMAND ${wine_desktop} run ${VORLENTA_WINE_DESKTOP} ${dll_path} --log ${log}
                                  -- ${program} -o ${log},txt)
    # The windows take the one desktop's focus: its suites take turns.
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK wine_desktop)
endfunction()
# Its prefix with the logging stand-in for uiautomationcore.dll (uiastandin/), which only a suite that asks for
# a window's elements wakes.
add_test(NAME wine_desktop_start COMMAND ${wine_desktop} start ${VORLENTA_WINE_DESKTOP}
                                         --uia-standin $<TARGET_FILE:uiastandin>)
add_test(NAME wine_desktop_stop COMMAND ${wine_desktop} stop ${VORLENTA_WINE_DESKTOP})
set_tests_properties(wine_desktop_start PROPERTIES FIXTURES_SETUP wine_desktop TIMEOUT 180)
set_tests_properties(wine_desktop_stop PROPERTIES FIXTURES_CLEANUP wine_desktop TIMEOUT 60)
