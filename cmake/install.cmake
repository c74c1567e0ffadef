# Where `cmake --install` puts the game, laid out as Debian lays out games: the program in games/, its content in
# share/games/tarmac, and the menu entry, icons, metainfo, manual page and package notes in their usual places.
set(TARMAC_INSTALL_BINDIR games CACHE STRING "Install folder of the tarmac program, under the prefix")
set(TARMAC_INSTALL_DATADIR share/games/tarmac CACHE STRING "Install folder of the game's content, under the prefix")
# The installed program finds its content from its own folder, so the tree can move as a whole (DESTDIR).
file(RELATIVE_PATH TARMAC_CONTENT_FROM_BINDIR /prefix/${TARMAC_INSTALL_BINDIR} /prefix/${TARMAC_INSTALL_DATADIR})
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(TARMAC_HOMEPAGE "https://example.org/tarmac" CACHE STRING "Where tarmac is published; the metainfo's screenshots lie under it")
set(tarmac_pkg ${PROJECT_SOURCE_DIR}/packaging)
set(tarmac_gen ${PROJECT_BINARY_DIR}/packaging)
set(TARMAC_INSTALLED_PROGRAM ${CMAKE_INSTALL_PREFIX}/${TARMAC_INSTALL_BINDIR}/tarmac)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${TARMAC_INSTALL_DATADIR})

configure_file(${tarmac_pkg}/tarmac.desktop.in ${tarmac_gen}/tarmac.desktop @ONLY)
install(FILES ${tarmac_gen}/tarmac.desktop DESTINATION share/applications)
configure_file(${tarmac_pkg}/tarmac.metainfo.xml.in ${tarmac_gen}/tarmac.metainfo.xml @ONLY)
install(FILES ${tarmac_gen}/tarmac.metainfo.xml DESTINATION share/metainfo)

# The icon is drawn as SVG; the PNG sizes that menus without SVG support use are rendered from it.
install(FILES ${tarmac_pkg}/tarmac.svg DESTINATION share/icons/hicolor/scalable/apps)
find_program(TARMAC_RSVG_CONVERT rsvg-convert)
if(TARMAC_RSVG_CONVERT)
  set(icons)
  foreach(size 16 24 32 48 64 128 256)
    set(png ${tarmac_gen}/icons/${size}x${size}/tarmac.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${tarmac_gen}/icons/${size}x${size}
      COMMAND ${TARMAC_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${tarmac_pkg}/tarmac.svg
      DEPENDS ${tarmac_pkg}/tarmac.svg VERBATIM)
    list(APPEND icons ${png})
    install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(tarmac_icons ALL DEPENDS ${icons})
else()
  message(STATUS "rsvg-convert not found (Debian: librsvg2-bin): only the SVG icon is installed")
endif()

# Debian wants manual pages and the changelog compressed, without a time stamp.
foreach(pair "docs/tarmac.6|tarmac.6.gz" "packaging/changelog|changelog.gz")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  add_custom_command(OUTPUT ${tarmac_gen}/${to}
    COMMAND sh -c "gzip -9nc \"$0\" > \"$1\"" ${PROJECT_SOURCE_DIR}/${from} ${tarmac_gen}/${to}
    DEPENDS ${PROJECT_SOURCE_DIR}/${from} VERBATIM)
  list(APPEND tarmac_zipped ${tarmac_gen}/${to})
endforeach()
add_custom_target(tarmac_zipped_docs ALL DEPENDS ${tarmac_zipped})
install(FILES ${tarmac_gen}/tarmac.6.gz DESTINATION share/man/man6)
install(FILES ${tarmac_gen}/changelog.gz ${tarmac_pkg}/copyright DESTINATION share/doc/tarmac)
