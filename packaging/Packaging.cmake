# Installing Inkfly as a Debian game, and its Debian package.
#
#   cmake --install <build> [--prefix /usr]            (DESTDIR is honoured)
#   cmake --build --preset release --target package    gives inkfly_<version>_amd64.deb
#
# The layout under the prefix is Debian's for games:
#   games/inkfly                  the launcher players start; it is on their PATH
#   lib/games/inkfly/inkfly       the game program. Off the PATH on purpose: it only
#                                 works in a directory holding media/ and scores/,
#                                 which the launcher makes for each player
#   share/games/inkfly/media/     the sprites, and the menu font as a link to the file
#                                 Debian's fonts-comfortaa installs (not a copy)
#   share/applications/, share/metainfo/, share/icons/hicolor/<side>x<side>/apps/,
#   share/man/man6/inkfly.6.gz, share/doc/inkfly/ (copyright, changelog.gz)

include(GNUInstallDirs)

# Relative to the prefix.
set(INKFLY_INSTALL_GAMESDIR "games" CACHE STRING "Where the launcher goes")
set(INKFLY_INSTALL_PROGRAMDIR "lib/games/inkfly" CACHE STRING "Where the game program goes")
set(INKFLY_INSTALL_DATADIR "${CMAKE_INSTALL_DATAROOTDIR}/games/inkfly"
    CACHE STRING "Where the sprites and the font link go")
set(INKFLY_MENU_FONT "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
    CACHE FILEPATH "The installed menu font: Comfortaa Bold from fonts-comfortaa")
# The name desktops and software centres know the game by (reverse DNS). The game has
# no domain of its own yet, so this is a name kept for it; desktops key settings and
# favourites on it, so change it before a release reaches players, not after.
set(INKFLY_APP_ID "org.inkfly.Inkfly" CACHE STRING "AppStream and desktop entry ID")
set(INKFLY_RELEASE_DATE "2026-12-17")  # of this version; packaging/changelog agrees
set(INKFLY_MAINTAINER "Inkfly maintainers <maintainers@users.noreply.c-seed-220ecea8.example>")

# Directories 0755 whatever the umask of whoever installs.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Hardened as Debian's games are: all symbols bound at start, then read-only (this only
# changes how the program is linked, not a bit of what it computes).
target_link_options(inkfly PRIVATE -Wl,-z,relro -Wl,-z,now)
install(TARGETS inkfly RUNTIME DESTINATION "${INKFLY_INSTALL_PROGRAMDIR}")
file(GLOB INKFLY_SPRITES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/media/*.png")
install(FILES ${INKFLY_SPRITES} DESTINATION "${INKFLY_INSTALL_DATADIR}/media")

# The icon: the sprite generator draws it at the sides the hicolor theme has (the
# sides spritegen's kIconSides lists).
set(INKFLY_ICON_SIDES 48 64 128 256)
set(INKFLY_ICON_DIR "${PROJECT_BINARY_DIR}/icons")
set(INKFLY_ICONS "")
foreach(side ${INKFLY_ICON_SIDES})
  list(APPEND INKFLY_ICONS "${INKFLY_ICON_DIR}/inkfly-${side}.png")
  install(FILES "${INKFLY_ICON_DIR}/inkfly-${side}.png"
          DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${side}x${side}/apps"
          RENAME inkfly.png)
endforeach()
add_custom_command(
  OUTPUT ${INKFLY_ICONS}
  COMMAND ${CMAKE_COMMAND} -E make_directory "${INKFLY_ICON_DIR}"
  COMMAND spritegen --icons "${INKFLY_ICON_DIR}"
  DEPENDS spritegen
  COMMENT "Drawing the icons"
  VERBATIM)
add_custom_target(inkfly_icons ALL DEPENDS ${INKFLY_ICONS})

install(FILES "${PROJECT_SOURCE_DIR}/packaging/inkfly.desktop"
        DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/applications" RENAME "${INKFLY_APP_ID}.desktop")
configure_file("${PROJECT_SOURCE_DIR}/packaging/inkfly.metainfo.xml.in"
               "${PROJECT_BINARY_DIR}/packaging/${INKFLY_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/packaging/${INKFLY_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/metainfo")
install(FILES "${PROJECT_SOURCE_DIR}/packaging/copyright" DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# The launcher, the manual page, the changelog and the font link name installed paths,
# which are only certain at install time (cmake --install --prefix, cpack): a script
# makes them then.
configure_file("${PROJECT_SOURCE_DIR}/packaging/InstallTime.cmake.in"
               "${PROJECT_BINARY_DIR}/packaging/InstallTime.cmake" @ONLY)
install(SCRIPT "${PROJECT_BINARY_DIR}/packaging/InstallTime.cmake")

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME inkfly)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${INKFLY_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # inkfly_<version>_<architecture>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the binaries link come from dpkg-shlibdeps; the rest are what the
# game opens at run time: the menu font, and Mesa's drivers to draw with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-comfortaa, libgl1-mesa-dri")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade game of fireflies that steer by stirring ink")
set(CPACK_PACKAGE_DESCRIPTION
    "Inkfly is a small full-screen arcade game for one or two players at one
computer. The playfield is a fluid, solved every step with Stam's
stable-fluids method, that carries ink of two kinds, one for each side,
in colours that drift slowly through the hues. A firefly is never moved
directly: it pours ink, stirs the flow and rides it.

In the one-player game a red firefly faces balls of five kinds and linked
pairs of sparks, released by eleven levels; covering a ball with its ink
destroys it. Each player's ten best games are kept in a table of their
own, with an exact replay of each. In the duel, red and blue fireflies
with five lives each pour ink at each other. The menus are drawn in ink
too.")
include(CPack)
