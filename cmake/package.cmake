# Installing and packaging: `cmake --install` lays the program out as a desktop expects (bin/,
# share/florimo/ = the packaged resources, the launcher entry, its icons, the AppStream metainfo,
# the licence and changelog), and CPack makes a Debian package of that (scripts/package).
include(GNUInstallDirs)

set(FLORIMO_APP_ID com.zelkin.Florimo)
set(FLORIMO_HOMEPAGE "https://www.zelkin.com/florimo" CACHE STRING "The game's home page (metainfo, package)")
set(FLORIMO_MAINTAINER "Zelkin Florimo team <florimo@zelkin.com>" CACHE STRING "Maintainer of the package")
set(FLORIMO_RELEASE_DATE 2026-12-25)
set(FLORIMO_RELEASE_RFC2822 "Fri, 25 Dec 2026 12:00:00 +0000")
set(FLORIMO_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(FLORIMO_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)

# The installed program finds share/florimo from its own folder.
file(RELATIVE_PATH FLORIMO_INSTALLED_RESOURCES ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/florimo)
if(TARGET florimo_app)
  target_compile_definitions(florimo_app PRIVATE FLORIMO_INSTALLED_RESOURCES="${FLORIMO_INSTALLED_RESOURCES}"
                             FLORIMO_APP_ID="${FLORIMO_APP_ID}")
endif()

configure_file(${FLORIMO_PACKAGING_DIR}/${FLORIMO_APP_ID}.metainfo.xml.in
               ${FLORIMO_PACKAGING_OUT}/${FLORIMO_APP_ID}.metainfo.xml @ONLY)

# The Debian copyright file carries the stroke data's licence text, as that licence asks.
set(FLORIMO_ARPHIC_LICENCE ${CMAKE_SOURCE_DIR}/content/node_modules/hanzi-writer-data/ARPHICPL.TXT)
set(FLORIMO_ARPHIC_TEXT " The text ships as ARPHICPL.TXT beside the writing frames.")
if(EXISTS ${FLORIMO_ARPHIC_LICENCE})
  file(READ ${FLORIMO_ARPHIC_LICENCE} arphic)
  string(STRIP "${arphic}" arphic)
  string(REPLACE "\r" "" arphic "${arphic}")
  string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" arphic "${arphic}")
  string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" arphic "${arphic}")
  string(REPLACE "\n" "\n " arphic "${arphic}")
  set(FLORIMO_ARPHIC_TEXT " ${arphic}")
endif()
configure_file(${FLORIMO_PACKAGING_DIR}/copyright.in ${FLORIMO_PACKAGING_OUT}/copyright @ONLY)

# Debian wants the changelog and the manual page compressed, without a timestamp.
configure_file(${FLORIMO_PACKAGING_DIR}/changelog.in ${FLORIMO_PACKAGING_OUT}/changelog @ONLY)
find_program(FLORIMO_GZIP gzip REQUIRED)
set(compressed)
foreach(file ${FLORIMO_PACKAGING_OUT}/changelog ${FLORIMO_PACKAGING_DIR}/florimo.6)
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${FLORIMO_PACKAGING_OUT}/${name}.gz
    COMMAND ${FLORIMO_GZIP} -9nc ${file} > ${FLORIMO_PACKAGING_OUT}/${name}.gz
    DEPENDS ${file})
  list(APPEND compressed ${FLORIMO_PACKAGING_OUT}/${name}.gz)
endforeach()
add_custom_target(florimo_packaging ALL DEPENDS ${compressed})

# Directories as Debian expects them whatever the umask (rwxr-xr-x).
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
if(TARGET florimo)
  install(TARGETS florimo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY ${FLORIMO_CONTENT_DIR}/packaged/ DESTINATION ${CMAKE_INSTALL_DATADIR}/florimo)
install(FILES ${FLORIMO_PACKAGING_DIR}/${FLORIMO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${FLORIMO_CONTENT_DIR}/desktop/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${FLORIMO_PACKAGING_OUT}/${FLORIMO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${FLORIMO_PACKAGING_OUT}/copyright ${FLORIMO_PACKAGING_OUT}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${FLORIMO_PACKAGING_OUT}/florimo.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME florimo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Zelkin)
set(CPACK_PACKAGE_CONTACT ${FLORIMO_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "children's learning game about growing plants")
# Debian wants the long description in lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "Florimo lets a child pick one of 66 vegetables, fruits, flowers, crops and
seasonings and grow it from a seed to the harvest with fertilizer, a watering
can, an insecticide and a harvest tool, hearing every stage announced. Around
the game it teaches the plant's name: its Chinese characters, which read
themselves aloud and write themselves stroke by stroke, the pinyin, the
English name, an encyclopaedia text and a nursery rhyme with its song.
It is played with the mouse, with the keyboard as a TV remote, or with a game
controller, in a window or full screen. More plants' pictures and voices are
downloaded from the content server as they are needed.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A learning game installed in bin/: Debian's games section means /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${FLORIMO_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not linked but needed: the font files the game's font names are drawn with (the font table's last
# column), so that its texts look the same on every machine.
file(STRINGS ${FLORIMO_FONT_TABLE} font_rows REGEX "^[^#].*\\|")
set(font_packages)
foreach(row ${font_rows})
  string(REGEX REPLACE "^.*\\|[ \t]*([^ \t|]+)[ \t]*$" "\\1" package "${row}")
  list(APPEND font_packages ${package})
endforeach()
list(REMOVE_DUPLICATES font_packages)
list(SORT font_packages)
list(JOIN font_packages ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

# The package as a family gets it: made, unpacked with dpkg -x and played from there.
find_program(FLORIMO_DPKG dpkg)
if(TARGET florimo AND FLORIMO_PYTHON AND FLORIMO_DPKG AND NOT FLORIMO_FUZZ)
  add_test(NAME package_unpacked_road
           COMMAND ${FLORIMO_PYTHON} ${CMAKE_SOURCE_DIR}/tests/package/package_test.py
                   --build ${CMAKE_BINARY_DIR} --content ${FLORIMO_CONTENT_DIR} --version ${PROJECT_VERSION}
                   --cpack ${CMAKE_CPACK_COMMAND})
  set_tests_properties(package_unpacked_road PROPERTIES LABELS e2e TIMEOUT 600)
endif()
