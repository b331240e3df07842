# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
# Installation as a desktop program: GNUInstallDirs layout, hicolor icons,
# AppStream metainfo, manual pages. The Debian package is built from debian/.
include(GNUInstallDirs)

set(VORLENTA_APP_ID it.vorlenta.Vorlenta)

install(TARGETS vorlenta RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/${VORLENTA_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/${VORLENTA_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/resources/${VORLENTA_APP_ID}.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/resources/vorlenta.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/resources/vorlenta.it.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/it/man1
    RENAME vorlenta.1)

# The bitmap icons are the window's own XPM drawings, converted when building
# by a small tool of ours: Qt reads XPM and writes PNG.
add_executable(xpmtopng ${PROJECT_SOURCE_DIR}/resources/xpmtopng.cpp)
target_link_libraries(xpmtopng PRIVATE Qt6::Gui)
set(icons)
foreach(size 16 32)
    set(png ${PROJECT_BINARY_DIR}/icons/${size}x${size}/${VORLENTA_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${size}x${size}
        COMMAND xpmtopng ${PROJECT_SOURCE_DIR}/resources/vorlenta${size}.xpm ${png}
        DEPENDS ${PROJECT_SOURCE_DIR}/resources/vorlenta${size}.xpm xpmtopng
        COMMENT "Icon ${size}x${size}"
        VERBATIM)
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    list(APPEND icons ${png})
endforeach()
add_custom_target(vorlenta_icons ALL DEPENDS ${icons})
