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
# Each package's copyright and changelog, from one text: the program's, then the content's.
set(FLORIMO_FRAMES_FILES "usr/share/florimo/Images/*")
set(FLORIMO_DEB_PACKAGE florimo)
set(FLORIMO_CHANGES "  * The game as a desktop package: a launcher entry with its icon, full screen
    (--fullscreen, F11) and a game controller as the remote.")
configure_file(${FLORIMO_PACKAGING_DIR}/copyright.in ${FLORIMO_PACKAGING_OUT}/copyright @ONLY)
configure_file(${FLORIMO_PACKAGING_DIR}/changelog.in ${FLORIMO_PACKAGING_OUT}/changelog @ONLY)
set(FLORIMO_FRAMES_FILES "usr/share/florimo/packs/images/*")
set(FLORIMO_DEB_PACKAGE florimo-content)
set(FLORIMO_CHANGES "  * Every plant's pictures and every series' voices, so that the game grows
    every plant with no content server.")
configure_file(${FLORIMO_PACKAGING_DIR}/copyright.in ${FLORIMO_PACKAGING_OUT}/content/copyright @ONLY)
configure_file(${FLORIMO_PACKAGING_DIR}/changelog.in ${FLORIMO_PACKAGING_OUT}/content/changelog @ONLY)

# Debian wants the changelogs and the manual page compressed, without a timestamp.
find_program(FLORIMO_GZIP gzip REQUIRED)
set(compressed)
foreach(file ${FLORIMO_PACKAGING_OUT}/changelog ${FLORIMO_PACKAGING_OUT}/content/changelog
             ${FLORIMO_PACKAGING_DIR}/florimo.6)
  get_filename_component(name ${file} NAME)
  get_filename_component(dir ${file} DIRECTORY)
  if(dir STREQUAL FLORIMO_PACKAGING_DIR)
    set(dir ${FLORIMO_PACKAGING_OUT})
  endif()
  add_custom_command(OUTPUT ${dir}/${name}.gz
    COMMAND ${FLORIMO_GZIP} -9nc ${file} > ${dir}/${name}.gz
    DEPENDS ${file})
  list(APPEND compressed ${dir}/${name}.gz)
endforeach()
add_custom_target(florimo_packaging ALL DEPENDS ${compressed})

# Two packages: the program, and its content (every downloadable pack and their index), which the
# program plays offline from share/florimo/packs/ when it is installed.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME program)
set(FLORIMO_PACKS_DIR ${CMAKE_INSTALL_DATADIR}/florimo/packs)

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
# The content package: the server's tree of packs as it is, index.json beside them.
install(DIRECTORY ${FLORIMO_CONTENT_DIR}/server/tv/ploven/ DESTINATION ${FLORIMO_PACKS_DIR} COMPONENT content)
install(FILES ${FLORIMO_PACKAGING_OUT}/content/copyright ${FLORIMO_PACKAGING_OUT}/content/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/florimo-content COMPONENT content)

# The Debian packages.
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program content)
set(CPACK_PACKAGE_NAME florimo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Zelkin)
set(CPACK_PACKAGE_CONTACT ${FLORIMO_MAINTAINER})
# Each package's description: its synopsis, then the long text in lines of at most 80 characters
# (no CPACK_PACKAGE_DESCRIPTION_SUMMARY, which CPack would put before both).
set(FLORIMO_PROGRAM_DESCRIPTION
    "children's learning game about growing plants
Florimo lets a child pick one of 66 vegetables, fruits, flowers, crops and
seasonings and grow it from a seed to the harvest with fertilizer, a watering
can, an insecticide and a harvest tool, hearing every stage announced. Around
the game it teaches the plant's name: its Chinese characters, which read
themselves aloud and write themselves stroke by stroke, the pinyin, the
English name, an encyclopaedia text and a nursery rhyme with its song.
It is played with the mouse, with the keyboard as a TV remote, or with a game
controller, in a window or full screen. The other plants' pictures and voices
come with the package florimo-content, or from a content server.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A learning game installed in bin/: Debian's games section means /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${FLORIMO_HOMEPAGE})
set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME florimo)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SHLIBDEPS ON)
# With the content the game grows every plant offline; without it, from a content server.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_RECOMMENDS "florimo-content (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_CONTENT_PACKAGE_NAME florimo-content)
set(CPACK_DEBIAN_CONTENT_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_CONTENT_PACKAGE_SECTION education)
set(CPACK_DEBIAN_CONTENT_PACKAGE_DEPENDS "")
set(CPACK_COMPONENT_CONTENT_DESCRIPTION "content of the children's learning game Florimo
The pictures of every plant and the voices of every series of Florimo, the
game in which a child grows vegetables, fruits, flowers, crops and seasonings
and learns their names in Chinese and English: the 71 packs the game would
otherwise fetch from a content server, and their index. With this package
installed the game grows every plant with no network at all.")
set(CPACK_COMPONENT_PROGRAM_DESCRIPTION "${FLORIMO_PROGRAM_DESCRIPTION}")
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
list(JOIN font_packages ", " CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS)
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
