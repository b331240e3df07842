# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
# On Windows the installed tree is a folder that runs anywhere: the program with
# every DLL and plugin it loads beside it, and nothing else. Qt's three modules,
# the windows platform plugin, the native style that app/style.cpp builds on,
# the C++ runtime of mingw-w64's posix flavour, and Qt's translations of its own
# texts, found through qt.conf. With --strip, the DLLs too.
install(TARGETS vorlenta RUNTIME DESTINATION .)
set(dlls $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>)
set(installed $<TARGET_FILE_NAME:Qt6::Core> $<TARGET_FILE_NAME:Qt6::Gui> $<TARGET_FILE_NAME:Qt6::Widgets>)
include(${CMAKE_CURRENT_LIST_DIR}/MingwRuntime.cmake)
vorlenta_mingw_runtime(runtime)
foreach(path IN LISTS runtime)
    get_filename_component(name ${path} NAME)
    list(APPEND dlls ${path})
    list(APPEND installed ${name})
endforeach()
install(FILES ${dlls} DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:${VORLENTA_STYLE_PLUGIN}> DESTINATION styles)
file(GLOB translations "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}/qtbase_*.qm")
if(NOT translations)
    message(FATAL_ERROR "Qt for Windows at ${QT6_INSTALL_PREFIX} has no translations: build it with scripts/qt-windows")
endif()
install(FILES ${translations} DESTINATION translations)
install(FILES ${PROJECT_SOURCE_DIR}/resources/qt-windows.conf DESTINATION . RENAME qt.conf)
list(APPEND installed platforms/$<TARGET_FILE_NAME:Qt6::QWindowsIntegrationPlugin>
    styles/$<TARGET_FILE_NAME:${VORLENTA_STYLE_PLUGIN}>)
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        foreach(dll ${installed})
            execute_process(COMMAND ${CMAKE_STRIP} \"\${CMAKE_INSTALL_PREFIX}/\${dll}\"
                COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
    endif()
")
