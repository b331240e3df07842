# Installation as a desktop program (GNUInstallDirs layout, hicolor icons,
# AppStream metainfo) and its Debian package through CPack.
include(GNUInstallDirs)

set(VORLENTA_APP_ID it.vorlenta.Vorlenta)

install(TARGETS vorlenta RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/${VORLENTA_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/${VORLENTA_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/resources/${VORLENTA_APP_ID}.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The bitmap icons are the window's own XPM drawings, converted when building.
find_program(VORLENTA_CONVERT NAMES convert magick DOC "ImageMagick, for the PNG icons")
if(VORLENTA_CONVERT)
    set(icons)
    foreach(size 16 32)
        set(png ${PROJECT_BINARY_DIR}/icons/${size}x${size}/${VORLENTA_APP_ID}.png)
        add_custom_command(OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${size}x${size}
            COMMAND ${VORLENTA_CONVERT} ${PROJECT_SOURCE_DIR}/resources/vorlenta${size}.xpm -strip PNG32:${png}
            DEPENDS ${PROJECT_SOURCE_DIR}/resources/vorlenta${size}.xpm
            COMMENT "Icon ${size}x${size}"
            VERBATIM)
        install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
        list(APPEND icons ${png})
    endforeach()
    add_custom_target(vorlenta_icons ALL DEPENDS ${icons})
else()
    message(WARNING "ImageMagick not found (Debian package imagemagick): the 16x16 and 32x32 icons are not installed")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorlenta)
set(CPACK_PACKAGE_VENDOR "Vorlenta")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "age in days, hours and years from a birth date")
set(CPACK_PACKAGE_DESCRIPTION "Vorlenta tells a person's age from the birth date typed in as GG/MM/AAAA:
the age in days, in hours, and in years and days, counted to today.
The interface is in Italian.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Vorlenta maintainers <maintainers@vorlenta.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Qt libraries come from dpkg-shlibdeps (package dpkg-dev); the window's
# font is "Comic Sans MS", which only fonts-comic-neue stands in for.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-comic-neue")
# Qt's own texts (an entry's context menu) in the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)
